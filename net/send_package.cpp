// Datagram assembly and sending.
#include "net/send_package.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "net/ipv4_address.hpp"
#include "net/message_list.hpp"
#include "net/udp_connection.hpp"
#include "net/wire_bytes.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// The error number is the one its caller passes, which differs for the reliable and the unreliable
// list.
void LogOversized(int error, std::u16string_view peer_text, size_t size) {
  LogLine(u"**Error " + FormatInt(error) + u", SendPackage ip " + std::u16string(peer_text) +
          u" to large individual packet size, removing offending packet:" + FormatUnsigned(size));
}

// Copies the messages that fit after `total`; an oversized one is removed
// and logged; the walk stops at the first that does not fit.
size_t Pack(ZyMessageList& list, int error, std::span<uint8_t> buffer, size_t total,
            std::optional<uint32_t> stamp_uid, std::u16string_view peer_text) {
  // A message larger than the whole buffer can never be sent, so it is erased. One that only fails
  // to fit after `total` ends the walk and stays queued with those behind it. Example: with a
  // 1000-byte buffer and total 900, a 200-byte message stops the walk, while a 1200-byte one is
  // erased.
  auto& messages = list.Messages();
  for (auto it = messages.begin(); it != messages.end();) {
    const size_t size = it->bytes.size();
    if (size > buffer.size()) {
      LogOversized(error, peer_text, size);
      it = list.Erase(it);
      continue;
    }
    if (total + size > buffer.size()) break;
    // The uid is written into the stored message itself, so the same bytes go out again if the
    // message is resent.
    if (stamp_uid) wire::PutU32(it->bytes.data(), *stamp_uid);
    std::memcpy(buffer.data() + total, it->bytes.data(), size);
    total += size;
    ++it;
  }
  return total;
}

}  // namespace

// Reliable messages are packed first, and unreliable ones fill the space left. The returned size
// is 0 when nothing was packed.
size_t AssemblePackage(ZyMessageList& reliable, ZyMessageList& unreliable,
                       std::span<uint8_t> buffer, std::optional<uint32_t> stamp_uid,
                       std::u16string_view peer_text) {
  std::lock_guard<std::recursive_mutex> reliable_lock(reliable.Mutex());
  std::lock_guard<std::recursive_mutex> unreliable_lock(unreliable.Mutex());
  size_t total = Pack(reliable, 762, buffer, 0, stamp_uid, peer_text);
  total = Pack(unreliable, 763, buffer, total, stamp_uid, peer_text);
  // The unreliable list is emptied whether or not its messages fit, so unreliable messages that
  // did not fit are dropped. Reliable messages stay queued until RemoveSequence takes them out.
  unreliable.Empty();
  return total;
}

bool SendPackage(ZyUDPConnection& connection, const sockaddr_in& peer, ZyMessageList& reliable,
                 ZyMessageList& unreliable, std::span<uint8_t> buffer,
                 std::optional<uint32_t> stamp_uid) {
  // Held through the send, reliable list first, as every sender takes them.
  std::lock_guard<std::recursive_mutex> reliable_lock(reliable.Mutex());
  // Both locks are recursive, so AssemblePackage can take them again while they are held here.
  std::lock_guard<std::recursive_mutex> unreliable_lock(unreliable.Mutex());
  const size_t total = AssemblePackage(reliable, unreliable, buffer, stamp_uid,
                                       DottedAddress(peer));
  // With nothing queued, no datagram is sent and the result is false.
  if (total == 0) return false;
  // Only the first `total` bytes of the buffer are sent.
  connection.SendTo(peer, buffer.first(total), u"SendTo Reconnecting",
                    u"SendTo Failed after reconnect");
  return true;
}

}  // namespace zy
