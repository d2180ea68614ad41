// Pending command queue.
#include "script/pending_queue.hpp"

#include <algorithm>

namespace zy {

PendingAnchor PendingQueue::HeadAnchor() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Serials start at 1, so the 0 returned for an empty queue never names a record.
  return m_records.empty() ? 0 : m_records.front().serial;
}

void PendingQueue::Insert(PendingCommand command, PendingAnchor anchor, bool at_front) {
  std::lock_guard<std::mutex> lock(m_mutex);
  command.serial = m_nextSerial++;
  auto where = m_records.end();
  // Texts inserted with the same anchor each go just before it, so they stay in posting order
  // ahead of it.
  if (anchor != 0) {
    where = std::find_if(m_records.begin(), m_records.end(),
                         [anchor](const PendingCommand& r) { return r.serial == anchor; });
  }
  if (where == m_records.end() && at_front) where = m_records.begin();
  m_records.insert(where, std::move(command));
}

bool PendingQueue::IsReady(PendingCommand& record, uint32_t game_now, uint32_t real_now) {
  if (record.delay == 0) return true;
  const uint32_t now = record.realTime ? real_now : game_now;
  // The first look only records the start time, so even kNextWalkDelay waits one more walk.
  if (!record.started) {
    record.started = true;
    record.startTime = now;
    return false;
  }
  // Unsigned subtraction keeps the elapsed time right across a clock wraparound. A delay of 100
  // started at 1000 is ready from 1101.
  return record.delay == kNextWalkDelay ||
         now - record.startTime > static_cast<uint32_t>(record.delay);
}

std::optional<PendingCommand> PendingQueue::TakeReady(uint32_t game_now, uint32_t real_now) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Delayed records before the ready one get their start time on this walk; those after it wait
  // for a later call.
  for (auto it = m_records.begin(); it != m_records.end(); ++it) {
    if (IsReady(*it, game_now, real_now)) {
      PendingCommand taken = std::move(*it);
      m_records.erase(it);
      return taken;
    }
  }
  return std::nullopt;
}

size_t PendingQueue::RemoveIf(const std::function<bool(const PendingCommand&)>& select) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_records.remove_if(select);
}

size_t PendingQueue::Size() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_records.size();
}

void PendingQueue::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_records.clear();
}

}  // namespace zy
