// ZyDuplicateFilter (recentGuarenteedMsgs): remembers the headers of the
// reliable messages received from one peer for 10 s, so a message the peer
// re-sends because an acknowledgement was lost is handled once.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>

#include "net/wire_format.hpp"
#include "platform/clock.hpp"

namespace zy {

class ZyDuplicateFilter {
 public:
  static constexpr uint32_t kWindowMs = 10000;

  explicit ZyDuplicateFilter(Clock& clock = ProcessClock()) : m_clock(clock) {}
  virtual ~ZyDuplicateFilter() = default;

  // False for a sequence number seen less than 10001 ms ago; otherwise the
  // header is recorded and the message is new. Sequence 0 is always new.
  bool IsNew(const MessageHeader& header);
  // A new session is numbered from 1 again.
  void Clear();
  size_t Count() const;

 private:
  struct Entry {
    MessageHeader header;
    uint32_t time = 0;
  };

  Clock& m_clock;
  mutable std::mutex m_mutex;
  // Every entry is kept for the whole window: trimming to a count would let
  // a burst of resent messages run twice. Numbers run 1..250 and expired
  // entries are dropped on every query, so the list stays short.
  std::deque<Entry> m_entries;
};

}  // namespace zy
