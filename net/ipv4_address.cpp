// Dotted IPv4 text and socket addresses.
#include "net/ipv4_address.hpp"

#include <arpa/inet.h>

#include "platform/text.hpp"

namespace zy {

// inet_pton accepts only four dotted decimal parts, so host names and IPv6 text give nullopt; the
// port is stored in network byte order.
std::optional<sockaddr_in> ParseIpv4(std::u16string_view dotted, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  const std::string text = Utf16ToUtf8(dotted);
  if (inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1) return std::nullopt;
  return address;
}

std::u16string DottedAddress(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  // The buffer starts zeroed, so a failed conversion yields empty text.
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return Ascii(text);
}

// Only the address and the port are compared; the family and the padding bytes are ignored.
bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

}  // namespace zy
