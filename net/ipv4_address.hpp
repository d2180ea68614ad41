// IPv4 socket addresses of the protocol: dotted texts in, dotted texts out.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zy {

// A dotted IPv4 address ("127.0.0.1") with the port; nullopt for anything else.
std::optional<sockaddr_in> ParseIpv4(std::u16string_view dotted, uint16_t port);
std::u16string DottedAddress(const sockaddr_in& address);
bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b);

}  // namespace zy
