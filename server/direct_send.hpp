// Sends from the server that skip a session's outboxes: answers to senders
// without a session (trigger scripts, acknowledgements) and the keep-alive
// of a session with nothing queued. One attempt, one reconnect, one retry.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace zy {

class ZyUDPConnection;

void SendDirect(ZyUDPConnection& endpoint, const sockaddr_in& address,
                std::span<const uint8_t> bytes);
// A script message straight to an address (nothing for an empty text).
void SendScriptTo(ZyUDPConnection& endpoint, const sockaddr_in& address, std::u16string_view text);

}  // namespace zy
