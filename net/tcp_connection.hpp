// ZyTcpConnection: the small TCP connection of the URL downloader. A host
// that begins with a letter is resolved by name (the last address listed is
// used); anything else must be a dotted IPv4 address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zy {

class ZyTcpConnection {
 public:
  ZyTcpConnection() = default;
  virtual ~ZyTcpConnection();
  ZyTcpConnection(const ZyTcpConnection&) = delete;
  ZyTcpConnection& operator=(const ZyTcpConnection&) = delete;

  bool Connect(std::u16string_view host, uint16_t port);
  void Close();

  int Socket() const { return m_socket; }
  int BufferSize() const { return m_bufferSize; }
  const std::u16string& Name() const { return m_name; }
  const std::u16string& Host() const { return m_host; }
  uint16_t Port() const { return m_port; }

 private:
  std::u16string m_name = u"Zy Tcp Default";
  std::u16string m_host;
  uint16_t m_port = 0;
  int m_socket = -1;
  int m_bufferSize = 2048;
};

}  // namespace zy
