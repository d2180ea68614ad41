// ZyMessageList: one outgoing list of a peer relation (reliable or
// unreliable). At most 31 messages; reliable messages take sequence numbers
// 1..250 from the list's counter, written into byte 6 of their bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/clock.hpp"

namespace zy {

struct QueuedMessage {
  uint8_t sequence = 0;
  uint32_t created = 0;
  uint32_t lastUsed = 0;
  std::vector<uint8_t> bytes;
};

class ZyMessageList {
 public:
  static constexpr size_t kCapacity = 31;
  static constexpr uint8_t kLastSequence = 250;

  explicit ZyMessageList(Clock& clock = ProcessClock()) : m_clock(clock) {}
  virtual ~ZyMessageList() = default;
  ZyMessageList(const ZyMessageList&) = delete;
  ZyMessageList& operator=(const ZyMessageList&) = delete;

  // False, and the message dropped, when 31 are queued. Messages shorter
  // than a header are refused too: byte 6 must exist.
  bool Queue(std::vector<uint8_t> bytes, bool reliable);
  // Removes the first message with that sequence number; false when none.
  bool RemoveSequence(uint8_t sequence);
  // Drops every message and restarts the counter at 1.
  void Empty();
  // Read without the lock, so a thread that polls the count never holds
  // up a receive thread taking an acknowledged message out.
  size_t Count() const { return m_count.load(); }
  uint8_t NextSequence() const;

  // The assembly of a datagram walks and edits the messages under the lock,
  // and calls the list's own methods meanwhile: re-entrant by design.
  std::recursive_mutex& Mutex() const { return m_mutex; }
  std::deque<QueuedMessage>& Messages() { return m_messages; }
  // Removes one message during such a walk; returns the one after it.
  std::deque<QueuedMessage>::iterator Erase(std::deque<QueuedMessage>::iterator at);

 private:
  Clock& m_clock;
  mutable std::recursive_mutex m_mutex;
  std::deque<QueuedMessage> m_messages;
  std::atomic<size_t> m_count{0};  // m_messages.size(), written under the lock
  uint8_t m_sequence = 1;
};

}  // namespace zy
