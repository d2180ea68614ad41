// Connecting the downloader's TCP socket.
#include "net/tcp_connection.hpp"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "net/ipv4_address.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// Only ASCII letters count. "1host.example" therefore goes to ParseIpv4 rather than name
// resolution.
bool StartsWithLetter(std::u16string_view host) {
  return !host.empty() && ((host[0] >= u'a' && host[0] <= u'z') || (host[0] >= u'A' && host[0] <= u'Z'));
}

// Each AF_INET entry that is large enough overwrites `address`, so the last one listed wins.
std::optional<sockaddr_in> ResolveLast(std::u16string_view host, uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(Utf16ToUtf8(host).c_str(), nullptr, &hints, &found) != 0 || !found) {
    return std::nullopt;
  }
  sockaddr_in address{};
  for (addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof address) {
      address = *reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    }
  }
  freeaddrinfo(found);
  // `address` starts zeroed, so a sin_family still 0 means no usable IPv4 entry was found. The
  // result from getaddrinfo is freed before this check, so it is released on every path past the
  // lookup.
  if (address.sin_family != AF_INET) return std::nullopt;
  address.sin_port = htons(port);
  return address;
}

}  // namespace

ZyTcpConnection::~ZyTcpConnection() { Close(); }

void ZyTcpConnection::Close() {
  if (m_socket >= 0) close(m_socket);
  m_socket = -1;
}

bool ZyTcpConnection::Connect(std::u16string_view host, uint16_t port) {
  // Closing first lets Connect be called again on the same object: any earlier socket is released
  // before a new one is made.
  Close();
  m_host = host;
  m_port = port;
  // BufferSize reports 1024 after any Connect call, in place of the default 2048.
  m_bufferSize = 1024;
  m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_socket < 0) {
    LogLine(u"UDP Connection Failed");
    return false;
  }
  std::optional<sockaddr_in> address;
  if (StartsWithLetter(host)) {
    address = ResolveLast(host, port);
    if (!address) {
      Close();
      LogLine(u"ZyTcpConnection Host not found\n");
      return false;
    }
  } else {
    address = ParseIpv4(host, port);
  }
  // A host that ParseIpv4 rejects ends here as well, so it logs the same connect-failed line as a
  // refused connection. m_socket is -1 after every failed return.
  if (!address ||
      connect(m_socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    LogLine(u"ZyTcpConnection connect failed");
    Close();
    return false;
  }
  return true;
}

}  // namespace zy
