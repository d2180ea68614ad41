// The loopback address of a port, for the server fuzz targets' sessions
// (nothing is ever sent there that matters).
#pragma once

#include <netinet/in.h>

#include <cstdint>

namespace zy::fuzz {

inline sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace zy::fuzz
