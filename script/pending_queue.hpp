// The pending command queue: texts that any thread asks the main thread to
// run, at once or after a delay on the game or the real clock. The lock is
// held only while linking, unlinking or scanning, never while a text runs.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zy {

struct PendingCommand {
  std::u16string text;
  int32_t delay = 0;        // milliseconds; 0 runs at the next processing
  uint32_t startTime = 0;   // clock reading when first examined
  bool started = false;
  bool realTime = false;    // the delay runs on the real clock, not the game clock
  bool untrusted = false;   // came from a server (or was posted by such a text)
  std::vector<uint8_t> payload;  // a copy with one 0 byte appended, or empty
  uint64_t serial = 0;
};

// Identifies a queued record for insertion before it; 0 means none.
using PendingAnchor = uint64_t;

// A delay of this value runs on the walk after the one that started it.
constexpr int32_t kNextWalkDelay = 99999999;

class PendingQueue {
 public:
  // The record now at the head, for keeping a script's texts ahead of it.
  PendingAnchor HeadAnchor() const;

  // Before `anchor` when it is still queued; else at the front or the back.
  void Insert(PendingCommand command, PendingAnchor anchor, bool at_front);

  // Walks from the head and unlinks the first ready record. Delayed records
  // seen for the first time only take their start time and are passed over.
  std::optional<PendingCommand> TakeReady(uint32_t game_now, uint32_t real_now);

  // Removes (unrun) every record the predicate selects; returns how many.
  // The predicate runs under the queue's lock and must not use the queue.
  size_t RemoveIf(const std::function<bool(const PendingCommand&)>& select);

  size_t Size() const;
  void Clear();

 private:
  static bool IsReady(PendingCommand& record, uint32_t game_now, uint32_t real_now);

  // Any thread posts; never re-entered.
  mutable std::mutex m_mutex;
  std::list<PendingCommand> m_records;
  uint64_t m_nextSerial = 1;
};

}  // namespace zy
