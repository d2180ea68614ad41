// The server's direct sends.
#include "server/direct_send.hpp"

#include <string>
#include <vector>

#include "net/ipv4_address.hpp"
#include "net/udp_connection.hpp"
#include "net/wire_format.hpp"
#include "platform/text.hpp"

namespace zy {

void SendDirect(ZyUDPConnection& endpoint, const sockaddr_in& address,
                std::span<const uint8_t> bytes) {
  // The same text, naming the destination address and the socket, is given for both failure
  // messages of the send.
  const std::u16string failure = u"SendTo 2 Reconnecting:" + DottedAddress(address) +
                                 u" socket:" + FormatInt(endpoint.Socket());
  endpoint.SendTo(address, bytes, failure, failure);
}

void SendScriptTo(ZyUDPConnection& endpoint, const sockaddr_in& address, std::u16string_view text) {
  // An empty text sends nothing, and so does a text for which BuildServerScript returns no bytes.
  if (text.empty()) return;
  const std::vector<uint8_t> message = BuildServerScript(text);
  if (!message.empty()) SendDirect(endpoint, address, message);
}

}  // namespace zy
