// The downloader's TCP connection to a loopback listener.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/tcp_connection.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// Listens on a loopback port chosen by the kernel, since port 0 is bound, and reads the port back
// with getsockname. Connections are never accepted; they complete into the backlog of 4.
class Listener {
 public:
  Listener() {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_fd, 4);
    socklen_t size = sizeof address;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
  }
  ~Listener() { close(m_fd); }
  uint16_t port = 0;

 private:
  int m_fd = -1;
};

TEST(TcpConnection, DottedHostIsParsedAndConnected) {
  Listener listener;
  ZyTcpConnection tcp;
  EXPECT_EQ(tcp.Name(), u"Zy Tcp Default");
  // The buffer size is 2048 before connecting and 1024 after.
  EXPECT_EQ(tcp.BufferSize(), 2048);
  ASSERT_TRUE(tcp.Connect(u"127.0.0.1", listener.port));
  EXPECT_GE(tcp.Socket(), 0);
  EXPECT_EQ(tcp.BufferSize(), 1024);
}

TEST(TcpConnection, NamedHostIsResolved) {
  Listener listener;
  ZyTcpConnection tcp;
  EXPECT_TRUE(tcp.Connect(u"localhost", listener.port));
}

TEST(TcpConnection, RefusedConnectIsLoggedAndLeavesNoSocket) {
  testing::CapturedLog log;
  uint16_t closed_port = 0;
  { Listener gone; closed_port = gone.port; }
  ZyTcpConnection tcp;
  EXPECT_FALSE(tcp.Connect(u"127.0.0.1", closed_port));
  // A failed connect leaves the socket at -1.
  EXPECT_EQ(tcp.Socket(), -1);
  EXPECT_TRUE(log.Contains(u"ZyTcpConnection connect failed"));
}

}  // namespace
}  // namespace zy
