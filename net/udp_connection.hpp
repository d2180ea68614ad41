// ZyUDPConnection: the endpoint that the client and the embedded server
// each own. One IPv4 datagram socket, receive threads that hand each
// datagram to the owner's sink, direct sends with one reconnect attempt,
// and the rule for re-opening a failed socket (at most once a minute, on
// the same descriptor so the receive threads keep reading it).
#pragma once

#include <netinet/in.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/datagram_sink.hpp"
#include "platform/clock.hpp"

namespace zy {

class MessageHandler;

using UdpStartTexts = std::array<std::u16string, 4>;

class ZyUDPConnection {
 public:
  static constexpr int kDefaultPackageSize = 2048;
  static constexpr int kMinPackageSize = 64;
  static constexpr int kMaxDatagram = 65507;  // the largest IPv4 UDP payload
  static constexpr uint32_t kReconnectIntervalMs = 60000;

  // `sink` must outlive the receive threads: its owner shuts the endpoint
  // down before the sink's state goes.
  explicit ZyUDPConnection(DatagramSink& sink, Clock& clock = ProcessClock(),
                           std::u16string name = u"Zy Default");
  virtual ~ZyUDPConnection();
  ZyUDPConnection(const ZyUDPConnection&) = delete;
  ZyUDPConnection& operator=(const ZyUDPConnection&) = delete;

  // Binds the socket (re-opening it in place when one exists). An empty
  // local IP binds every interface.
  bool Open(std::u16string_view local_ip, uint16_t local_port, uint16_t remote_port,
            int thread_count, int package_size);
  // Starts the receive threads; false when not bound or the count is below 1.
  bool Start(const UdpStartTexts& texts);
  // Stops and joins the receive threads, then closes the socket. The owner
  // calls it in its own destructor, before its sink's state goes.
  void Shutdown();
  // Re-opens with the stored settings, at most once every 60 s.
  bool Reconnect();
  // One datagram now. On failure: `failure` through LogSocketError, one
  // reconnect, one retry, and `retry_failure` when that fails too.
  bool SendTo(const sockaddr_in& peer, std::span<const uint8_t> bytes,
              std::u16string_view failure, std::u16string_view retry_failure);

  // Only datagrams from this peer reach the socket from now on (also after
  // a re-open).
  bool ConnectTo(const sockaddr_in& peer);

  const std::u16string& Name() const { return m_name; }
  bool Enabled() const;
  bool Stopping() const { return m_stop.load(); }
  int Socket() const { return m_socket.load(); }
  int PackageSize() const;
  uint16_t RemotePort() const;
  // The port the socket is bound to (the one chosen when 0 was asked for).
  uint16_t BoundPort() const;
  int RunningThreads() const;
  const UdpStartTexts& StartTexts() const { return m_startTexts; }
  Clock& ConnectionClock() const { return m_clock; }

 private:
  friend class MessageHandler;
  DatagramSink& Sink() const { return m_sink; }
  void ThreadStarted();
  void ThreadEnded();
  int ReplaceSocket(int fresh);
  bool Bind(int fd);
  void LetThreadsLeaveOldSocket();

  DatagramSink& m_sink;
  Clock& m_clock;
  // Re-entrant by design: Reconnect reopens the socket through Open while
  // it holds the lock.
  mutable std::recursive_mutex m_lock;
  std::u16string m_name;
  std::u16string m_localIp;
  uint16_t m_localPort = 0;
  uint16_t m_remotePort = 0;
  std::atomic<int> m_socket{-1};
  bool m_enabled = false;
  std::atomic<bool> m_stop{false};
  int m_runningThreads = 0;
  int m_threadCreateCount = 0;
  int m_packageSize = kDefaultPackageSize;
  uint32_t m_lastReconnect;
  UdpStartTexts m_startTexts;
  std::optional<sockaddr_in> m_connectedPeer;
  std::vector<std::unique_ptr<MessageHandler>> m_threads;
};

// Clamps a package size to what one datagram can carry.
int ClampPackageSize(int package_size);

}  // namespace zy
