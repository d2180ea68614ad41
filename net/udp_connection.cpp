// Opening, starting, re-opening and shutting down a UDP connection, and
// direct sends.
#include "net/udp_connection.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "net/ipv4_address.hpp"
#include "net/message_handler.hpp"
#include "net/socket_errors.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "platform/thread.hpp"

namespace zy {

// For example, 10 becomes 64, 100000 becomes 65507, and 2048 stays 2048.
int ClampPackageSize(int package_size) {
  return std::clamp(package_size, ZyUDPConnection::kMinPackageSize, ZyUDPConnection::kMaxDatagram);
}

ZyUDPConnection::ZyUDPConnection(DatagramSink& sink, Clock& clock, std::u16string name)
    : m_sink(sink),
      m_clock(clock), m_name(std::move(name)), m_lastReconnect(clock.NowMs()) {}

ZyUDPConnection::~ZyUDPConnection() { Shutdown(); }

bool ZyUDPConnection::Open(std::u16string_view local_ip, uint16_t local_port,
                           uint16_t remote_port, int thread_count, int package_size) {
  // The lock is recursive, so Reconnect can call this while it already holds the lock.
  CriticalSectionLock lock(m_lock);
  m_threadCreateCount = thread_count;
  m_packageSize = ClampPackageSize(package_size);
  m_localPort = local_port;
  m_remotePort = remote_port;
  // An empty local_ip keeps the IP stored by an earlier Open. It binds every interface only if no
  // IP was ever stored.
  if (!local_ip.empty()) m_localIp = local_ip;
  const int fresh = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // If socket() fails, the existing socket and m_enabled are left as they were.
  if (fresh < 0) {
    LogLine(u"UDP Connection Failed");
    return false;
  }
  const int fd = ReplaceSocket(fresh);
  // Cleared before binding, so any failure below leaves the endpoint disabled and Start refuses
  // it.
  m_enabled = false;
  if (!Bind(fd)) return false;
  // The new socket does not carry the old peer filter, so a peer stored by ConnectTo is applied
  // again here.
  if (m_connectedPeer &&
      connect(fd, reinterpret_cast<const sockaddr*>(&*m_connectedPeer), sizeof(sockaddr_in)) != 0) {
    LogSocketError(u"UDP Connection cannot connect to its peer");
    return false;
  }
  // BoundPort reads the port back from the kernel, which shows the port it chose when m_localPort
  // is 0.
  LogLineNumber(u"UDP Connection Established, listening on port:", BoundPort());
  LogLineNumber(u"UDP Socket ID :", fd);
  m_enabled = true;
  return true;
}

// A re-open keeps the descriptor number: the new socket is moved onto it,
// which closes the old one, and the receive threads are woken so none still
// waits on the old socket (which would keep its port bound). poll() looks
// the descriptor up when called, so only a thread already inside it can
// hold the old socket.
int ZyUDPConnection::ReplaceSocket(int fresh) {
  // On the first open the fresh descriptor is simply stored. Later opens reuse the existing
  // number: dup2 points it at the new socket, and the temporary duplicate is closed.
  const int existing = m_socket.load();
  if (existing < 0) {
    m_socket = fresh;
    return fresh;
  }
  dup2(fresh, existing);
  close(fresh);
  LetThreadsLeaveOldSocket();
  return existing;
}

void ZyUDPConnection::LetThreadsLeaveOldSocket() {
  std::vector<std::pair<MessageHandler*, uint64_t>> waiting;
  for (auto& thread : m_threads) {
    // The calling thread is skipped, since it cannot be waiting in poll while it runs this code.
    // Threads that are not waiting hold no old socket and are skipped too.
    if (thread->IsCurrentThread() || !thread->InWait()) continue;
    waiting.emplace_back(thread.get(), thread->Passes());
    thread->Wake();
  }
  // Bounded: a thread busy in its handler holds no wait on the socket.
  for (int tries = 0; tries < 200 && !waiting.empty(); ++tries) {
    // A thread has left the old wait once its pass count moves or it stops running. The loop ends
    // when none are left, or after about 200 sleeps of 1 ms each.
    std::erase_if(waiting, [](const auto& w) {
      return w.first->Passes() != w.second || !w.first->Running();
    });
    // This sleeps on a temporary SystemClock rather than m_clock, so a FakeClock does not shorten
    // the wait.
    if (!waiting.empty()) SystemClock().SleepMs(1);
  }
}

bool ZyUDPConnection::Bind(int fd) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(m_localPort);
  bool parsed = true;
  if (!m_localIp.empty()) {
    LogLine(u"Specific IP specified");
    // A non-empty IP that ParseIpv4 rejects is reported as a bind failure, and no bind is
    // attempted.
    auto specific = ParseIpv4(m_localIp, m_localPort);
    parsed = specific.has_value();
    if (parsed) address = *specific;
  } else {
    LogLine(u"INADDR_ANY specified");
    address.sin_addr.s_addr = htonl(INADDR_ANY);
  }
  if (!parsed || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    LogLine(u"UDP Connection Failed to Bind to ip and port::" +
            (m_localIp.empty() ? std::u16string(u"All Available IPs") : m_localIp) + u":" +
            FormatInt(m_localPort));
    return false;
  }
  return true;
}

bool ZyUDPConnection::ConnectTo(const sockaddr_in& peer) {
  CriticalSectionLock lock(m_lock);
  // The peer is stored even when the socket is missing or disabled, so the next Open applies it;
  // in that case this returns false.
  m_connectedPeer = peer;
  const int fd = m_socket.load();
  if (fd < 0 || !m_enabled) return false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    LogSocketError(u"UDP Connection cannot connect to its peer");
    return false;
  }
  return true;
}

bool ZyUDPConnection::Start(const UdpStartTexts& texts) {
  CriticalSectionLock lock(m_lock);
  // The texts are stored even when Start fails. Handlers that already exist keep the texts they
  // were built with.
  m_startTexts = texts;
  if (!m_enabled) {
    LogLine(u"UDP Start() failed because connection was not enabled");
    return false;
  }
  if (m_threadCreateCount < 1) {
    LogLine(u"UDP Start() failed because m_threadCreateCount was < 1");
    return false;
  }
  // A second Start neither restarts the threads nor resets m_stop.
  if (!m_threads.empty()) return true;  // started before: the threads read on
  m_stop = false;
  for (int i = 0; i < m_threadCreateCount; ++i) {
    m_threads.push_back(std::make_unique<MessageHandler>(*this, texts));
    m_threads.back()->Start();
  }
  return true;
}

void ZyUDPConnection::Shutdown() {
  std::vector<std::unique_ptr<MessageHandler>> threads;
  {
    // The threads are moved out under the lock, then woken and destroyed after it is released.
    // ThreadEnded and the other members a handler can call take m_lock, so joining while holding
    // it could block.
    CriticalSectionLock lock(m_lock);
    m_stop = true;
    threads.swap(m_threads);
  }
  for (auto& thread : threads) thread->Wake();
  threads.clear();  // each joins its thread
  CriticalSectionLock lock(m_lock);
  // exchange sets -1 before the close, so Socket() never hands out a descriptor that is already
  // closed. m_stop stays true.
  const int fd = m_socket.exchange(-1);
  if (fd >= 0) close(fd);
  m_enabled = false;
}

bool ZyUDPConnection::Reconnect() {
  CriticalSectionLock lock(m_lock);
  const uint32_t now = m_clock.NowMs();
  // Unsigned subtraction handles the wrap. For example, last 4294960000 and now 52704 give 60000
  // elapsed, so the re-open is allowed.
  if (ElapsedMs(now, m_lastReconnect) < kReconnectIntervalMs) {
    LogLine(u"Reconnecting void because it was done less than 60 seconds ago");
    return false;
  }
  m_lastReconnect = now;
  LogLine(u"Reconnecting");
  // The copy keeps the view that Open receives apart from m_localIp, which Open assigns to.
  const std::u16string local_ip = m_localIp;
  // The result of Open is not checked. True means a re-open was attempted, not that it succeeded.
  Open(local_ip, m_localPort, m_remotePort, m_threadCreateCount, m_packageSize);
  return true;
}

bool ZyUDPConnection::SendTo(const sockaddr_in& peer, std::span<const uint8_t> bytes,
                             std::u16string_view failure, std::u16string_view retry_failure) {
  // Runs without m_lock and reads the socket on each try. A short send counts as a failure, and
  // MSG_NOSIGNAL keeps a send error from raising SIGPIPE.
  auto send_once = [&] {
    const ssize_t sent = sendto(m_socket.load(), bytes.data(), bytes.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    return sent == static_cast<ssize_t>(bytes.size());
  };
  if (send_once()) return true;
  LogSocketError(failure);
  // Within 60 s of the last re-open this is refused, and the retry goes out on the same socket.
  Reconnect();
  if (send_once()) return true;
  LogSocketError(retry_failure);
  return false;
}

bool ZyUDPConnection::Enabled() const {
  CriticalSectionLock lock(m_lock);
  return m_enabled;
}

int ZyUDPConnection::PackageSize() const {
  CriticalSectionLock lock(m_lock);
  return m_packageSize;
}

uint16_t ZyUDPConnection::RemotePort() const {
  CriticalSectionLock lock(m_lock);
  return m_remotePort;
}

uint16_t ZyUDPConnection::BoundPort() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  // Returns 0 when getsockname fails, as it does once Shutdown has set the socket to -1.
  if (getsockname(m_socket.load(), reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

int ZyUDPConnection::RunningThreads() const {
  CriticalSectionLock lock(m_lock);
  return m_runningThreads;
}

// m_runningThreads counts handler threads that are currently running. It changes only under
// m_lock.
void ZyUDPConnection::ThreadStarted() {
  CriticalSectionLock lock(m_lock);
  ++m_runningThreads;
}

void ZyUDPConnection::ThreadEnded() {
  CriticalSectionLock lock(m_lock);
  --m_runningThreads;
}

}  // namespace zy
