// Queueing, acknowledging and emptying an outgoing message list.
#include "net/message_list.hpp"

#include <algorithm>

#include "net/wire_format.hpp"

namespace zy {

// The length check runs before the lock. A reliable message takes the counter's number, written
// into its bytes; after 250 is taken the counter reaches 251 and restarts at 1, so 0 is never
// assigned. An unreliable message keeps whatever byte it already carries as its sequence.
bool ZyMessageList::Queue(std::vector<uint8_t> bytes, bool reliable) {
  if (bytes.size() < kHeaderSize) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_messages.size() >= kCapacity) return false;
  QueuedMessage message;
  message.created = message.lastUsed = m_clock.NowMs();
  if (reliable) {
    message.sequence = m_sequence++;
    bytes[kSequenceOffset] = message.sequence;
    if (m_sequence > kLastSequence) m_sequence = 1;
  } else {
    message.sequence = bytes[kSequenceOffset];
  }
  message.bytes = std::move(bytes);
  m_messages.push_back(std::move(message));
  // The count is stored under the lock, so the lock-free Count sees a size the deque really had.
  m_count = m_messages.size();
  return true;
}

// If two queued messages share a number, only the earlier one is removed.
bool ZyMessageList::RemoveSequence(uint8_t sequence) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = std::find_if(m_messages.begin(), m_messages.end(),
                            [sequence](const QueuedMessage& m) { return m.sequence == sequence; });
  if (found == m_messages.end()) return false;
  Erase(found);
  return true;
}

// The recursive lock is taken again, so a caller already holding Mutex(), such as Pack, can erase
// in the middle of its walk.
std::deque<QueuedMessage>::iterator ZyMessageList::Erase(std::deque<QueuedMessage>::iterator at) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto next = m_messages.erase(at);
  m_count = m_messages.size();
  return next;
}

void ZyMessageList::Empty() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_messages.clear();
  m_count = 0;
  // Restarting the counter also happens each time AssemblePackage empties the unreliable list.
  m_sequence = 1;
}

uint8_t ZyMessageList::NextSequence() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_sequence;
}

}  // namespace zy
