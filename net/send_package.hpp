// Packing a peer's queued messages into one datagram: every reliable
// message that fits (they stay queued until acknowledged), then every
// unreliable one that fits (the unreliable list is emptied either way).
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zy {

class ZyMessageList;
class ZyUDPConnection;

// Assembles into `buffer` (its size is the package size) and returns the
// byte count. `stamp_uid`, when set, is written into every packed message:
// a message queued before the login reply still goes out with the uid
// known when it is sent. Takes the reliable list's lock, then the
// unreliable list's.
size_t AssemblePackage(ZyMessageList& reliable, ZyMessageList& unreliable,
                       std::span<uint8_t> buffer, std::optional<uint32_t> stamp_uid,
                       std::u16string_view peer_text);

// Assembles and sends one datagram; false when there was nothing to send.
bool SendPackage(ZyUDPConnection& connection, const sockaddr_in& peer, ZyMessageList& reliable,
                 ZyMessageList& unreliable, std::span<uint8_t> buffer,
                 std::optional<uint32_t> stamp_uid);

}  // namespace zy
