// The duplicate filter's window.
#include "net/duplicate_filter.hpp"

#include <algorithm>

namespace zy {

// Expired entries are dropped during the walk, before they are compared. Example: sequence 5
// recorded at 1000 ms is still a duplicate at 11000 ms (elapsed 10000, not above the window). At
// 11001 ms it is erased, and the message counts as new again.
bool ZyDuplicateFilter::IsNew(const MessageHeader& header) {
  if (header.sequence == 0) return true;
  std::lock_guard<std::mutex> lock(m_mutex);
  const uint32_t now = m_clock.NowMs();
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (ElapsedMs(now, it->time) > kWindowMs) {
      it = m_entries.erase(it);
    } else if (it->header.sequence == header.sequence) {
      return false;
    } else {
      ++it;
    }
  }
  m_entries.push_back({header, now});
  return true;
}

void ZyDuplicateFilter::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_entries.clear();
}

size_t ZyDuplicateFilter::Count() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_entries.size();
}

}  // namespace zy
