// Fixed windows per address: cheap to count, and a refused sender learns
// nothing about when the next window opens beyond the window length.
#include "server/login_attempt_limit.hpp"

#include <algorithm>

namespace zy {

void LoginAttemptLimit::Set(const LoginLimitSettings& settings) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Clearing the windows makes the new settings apply from the next attempt, with no counts
  // carried over from the old limit.
  m_settings = settings;
  m_windows.clear();
}

LoginAttemptLimit::Verdict LoginAttemptLimit::Attempt(uint32_t address) {
  std::lock_guard<std::mutex> lock(m_lock);
  // With no limit, nothing is counted and the address is not remembered.
  if (m_settings.attempts == 0) return Verdict::kAllowed;
  const uint32_t now = m_clock.NowMs();
  auto found = m_windows.find(address);
  if (found == m_windows.end()) {
    // Room is made only for an address not yet remembered, so the table never holds more than the
    // capacity after an insert.
    MakeRoom(now);
    found = m_windows.emplace(address, Window{now, 0, false}).first;
  }
  Window& window = found->second;
  // A window whose length has passed starts over at `now`. For example, with 10 attempts allowed,
  // attempts 1 to 10 are allowed, the 11th is kRefusedFirst, and the rest are kRefused until the
  // window restarts.
  if (ElapsedMs(now, window.startMs) >= m_settings.windowMs) window = Window{now, 0, false};
  if (window.attempts < m_settings.attempts) {
    ++window.attempts;
    return Verdict::kAllowed;
  }
  if (window.refused) return Verdict::kRefused;
  window.refused = true;
  return Verdict::kRefusedFirst;
}

size_t LoginAttemptLimit::Remembered() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_windows.size();
}

void LoginAttemptLimit::MakeRoom(uint32_t now) {
  // A setting of 0 addresses still remembers one.
  const size_t capacity = std::max<size_t>(m_settings.addresses, 1);
  if (m_windows.size() < capacity) return;
  std::erase_if(m_windows, [&](const auto& entry) {
    return ElapsedMs(now, entry.second.startMs) >= m_settings.windowMs;
  });
  // The window with the longest elapsed time is the oldest; it is evicted until there is room for
  // one more.
  while (m_windows.size() >= capacity) {
    auto oldest = std::max_element(m_windows.begin(), m_windows.end(), [&](const auto& a, const auto& b) {
      return ElapsedMs(now, a.second.startMs) < ElapsedMs(now, b.second.startMs);
    });
    m_windows.erase(oldest);
  }
}

}  // namespace zy
