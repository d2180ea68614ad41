// A plain loopback UDP socket for tests: receives what the code under test
// sends (with a bounded wait) and sends raw bytes to it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zy::testing {

class UdpSink {
 public:
  UdpSink() {
    // SOCK_CLOEXEC keeps the descriptor from passing to child processes.
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    // Binding to port 0 lets the system choose; getsockname then reads the chosen port back.
    bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    // sin_port is in network byte order.
    m_port = ntohs(address.sin_port);
  }
  ~UdpSink() { close(m_fd); }
  UdpSink(const UdpSink&) = delete;
  UdpSink& operator=(const UdpSink&) = delete;

  static sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  uint16_t Port() const { return m_port; }
  int Fd() const { return m_fd; }

  std::optional<std::vector<uint8_t>> Receive(int timeout_ms = 2000) {
    // Polling first bounds the wait at timeout_ms, so a test never hangs on a missing datagram; a
    // timeout of 0 only checks what is already waiting.
    pollfd wait{m_fd, POLLIN, 0};
    if (poll(&wait, 1, timeout_ms) <= 0) return std::nullopt;
    // 65536 bytes holds any UDP datagram, so nothing is cut; the vector is then shrunk to the
    // received length.
    std::vector<uint8_t> bytes(65536);
    const ssize_t got = recv(m_fd, bytes.data(), bytes.size(), 0);
    if (got < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(got));
    return bytes;
  }
  // Everything waiting now, without blocking.
  size_t Drain() {
    // Counts the datagrams taken until a zero-timeout poll finds none left.
    size_t count = 0;
    while (Receive(0)) ++count;
    return count;
  }
  void SendTo(uint16_t port, const std::vector<uint8_t>& bytes) {
    const sockaddr_in to = Loopback(port);
    sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

 private:
  int m_fd = -1;
  uint16_t m_port = 0;
};

}  // namespace zy::testing
