// The test peer's loop and its side of the exchange.
#include "net/test_peer.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "net/udp_sink.hpp"
#include "net/wire_fixture.hpp"

namespace zy::testing {
namespace {

// Reads a little-endian 16-bit value.
uint16_t U16At(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Reads 24 UTF-16 units (48 bytes) and skips every zero unit, not only trailing ones.
std::u16string LoginField(const uint8_t* at) {
  std::u16string text;
  for (int i = 0; i < 24; ++i) {
    const char16_t unit = U16At(at + 2 * i);
    if (unit != 0) text += unit;
  }
  return text;
}

}  // namespace

// Binds loopback port 0 and reads back the port the kernel assigned. The eventfd lets the
// destructor cut short Run's poll.
TestPeer::TestPeer(PeerOptions options) : m_options(options), m_random(options.seed) {
  m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = UdpSink::Loopback(0);
  bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
  m_port = ntohs(address.sin_port);
  m_wake = eventfd(0, EFD_CLOEXEC);
  if (m_options.ownThread) {
    m_thread = std::thread([this] { Run(); });
  } else {
    // A peer without its own thread reads through this buffer when Service() is called.
    m_serviceBuffer.resize(65536);
  }
}

TestPeer::~TestPeer() {
  m_stop = true;
  const uint64_t one = 1;
  // Writing to the eventfd ends the poll at once instead of after up to 100 ms.
  [[maybe_unused]] ssize_t written = write(m_wake, &one, sizeof one);
  // The thread is joined before the descriptors are closed, so Run never uses a closed descriptor.
  if (m_thread.joinable()) m_thread.join();
  close(m_wake);
  close(m_fd);
}

bool TestPeer::WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last check after the deadline, so a condition met at the very end still counts.
  return done();
}

void TestPeer::Run() {
  std::vector<uint8_t> buffer(65536);
  while (!m_stop) {
    pollfd waits[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
    // The 100 ms timeout brings the loop back to check m_stop. A wake on the eventfd alone only
    // ends the wait.
    if (poll(waits, 2, 100) <= 0 || !(waits[0].revents & POLLIN)) continue;
    ReceiveOne(buffer, 0);
  }
}

int TestPeer::Service() {
  int handled = 0;
  while (handled < 1000 && ReceiveOne(m_serviceBuffer, MSG_DONTWAIT)) ++handled;
  return handled;
}

bool TestPeer::ReceiveOne(std::vector<uint8_t>& buffer, int flags) {
  sockaddr_in from{};
  socklen_t size = sizeof from;
  const ssize_t got = recvfrom(m_fd, buffer.data(), buffer.size(), flags,
                               reinterpret_cast<sockaddr*>(&from), &size);
  if (got <= 0) return false;
  // A silent peer consumes the datagram without counting or answering it.
  if (m_silent) return true;
  ++m_datagrams;
  std::lock_guard<std::mutex> lock(m_lock);
  // The drop chance also applies to incoming datagrams. A dropped datagram is neither handled nor
  // answered. The lock covers the generator and all queues.
  if (!Chance(m_options.drop)) Handle({buffer.begin(), buffer.begin() + got}, from);
  return true;
}

bool TestPeer::Chance(double p) {
  return p > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < p;
}

void TestPeer::Handle(const std::vector<uint8_t>& datagram, const sockaddr_in& from) {
  size_t offset = 0;
  // Messages sit back to back. Each pass needs at least an 8-byte header.
  while (offset + 8 <= datagram.size()) {
    const size_t used = HandleMessage(datagram.data() + offset, datagram.size() - offset);
    if (used == 0) break;
    offset += used;
  }
  // Answers even when no message parsed, so each handled datagram gets one reply unless Send drops
  // it.
  Reply(from);
}

// Returns the message's length, 0 to stop reading the datagram.
size_t TestPeer::HandleMessage(const uint8_t* at, size_t rest) {
  const uint16_t type = U16At(at + 4);
  const uint8_t sequence = at[6];
  size_t length = 0;
  switch (type) {
    case 101: length = 104; break;
    // 12 bytes plus the count at byte 8 times the unit size at byte 10. For example, 5 units of 2
    // bytes give 22.
    case 103: length = 12 + size_t(U16At(at + 8)) * at[10]; break;
    case 104: length = 12; break;
    // Any other type stops reading the rest of the datagram.
    case 106: length = 8; break;
    default: return 0;
  }
  if (length > rest) return 0;
  // Duplicates are not recorded again, but they are still acknowledged below, so the client stops
  // resending them.
  const bool is_new = IsNew(sequence);
  if (type == 101 && is_new) Login(at);
  if (type == 103 && is_new) {
    std::u16string text;
    // Reads the script text as 2-byte units starting at byte 12.
    for (size_t i = 0; i < U16At(at + 8); ++i) text += char16_t(U16At(at + 12 + 2 * i));
    m_scripts.push_back(text);
  }
  if (type == 104) {
    for (auto it = m_reliable.begin(); it != m_reliable.end(); ++it) {
      // An acknowledgement carries the acknowledged sequence in byte 8. Only the first match is
      // removed.
      if (it->sequence == at[8]) {
        m_reliable.erase(it);
        break;
      }
    }
  }
  // Every nonzero sequence gets an acknowledgement, duplicates included.
  if (sequence != 0) m_unreliable.push_back(Ack(m_sessionUid, sequence));
  return length;
}

// Logins come from a client without a session: they are never duplicates.
bool TestPeer::IsNew(uint8_t sequence) {
  // Before any login, the session uid is 0 and every message counts as new.
  if (sequence == 0 || m_sessionUid == 0) return true;
  return m_seen.emplace(sequence, true).second;
}

// A login resets the whole session: a repeated login forgets queued messages and seen sequences,
// and numbering restarts at 1.
void TestPeer::Login(const uint8_t* at) {
  ++m_logins;
  m_user = LoginField(at + 8);
  m_password = LoginField(at + 56);
  m_sessionUid = m_options.uid;
  m_reliable.clear();
  m_unreliable.clear();
  m_seen.clear();
  m_nextSequence = 1;
  // The login reply is queued reliably, so it is resent until the client acknowledges it.
  QueueReliable(LoginReply(m_sessionUid, 0, m_options.rate, m_options.packageSize));
}

void TestPeer::QueueReliable(std::vector<uint8_t> bytes) {
  const uint8_t sequence = m_nextSequence;
  // Counts 1 to 250 and then wraps to 1, so 0 stays free to mark unreliable messages.
  m_nextSequence = m_nextSequence == 250 ? 1 : m_nextSequence + 1;
  bytes[6] = sequence;
  m_reliable.push_back({sequence, std::move(bytes)});
}

void TestPeer::QueueScript(const std::u16string& text, bool reliable) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (reliable) {
    QueueReliable(ServerScript(text));
  } else {
    m_unreliable.push_back(ServerScript(text));
  }
}

void TestPeer::QueueBinary(const std::string& name, const std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Binary blocks are always unreliable and carry the current session uid.
  m_unreliable.push_back(BinaryBlock(m_sessionUid, name, data));
}

void TestPeer::Reply(const sockaddr_in& to) {
  std::vector<uint8_t> datagram;
  const size_t limit = size_t(m_options.packageSize);
  for (const Outgoing& message : m_reliable) {
    // Reliable messages stay queued until acknowledged, so every reply resends them in order.
    // Packing stops at the first one that does not fit.
    if (datagram.size() + message.bytes.size() > limit) break;
    datagram.insert(datagram.end(), message.bytes.begin(), message.bytes.end());
  }
  for (const auto& message : m_unreliable) {
    if (datagram.size() + message.size() > limit) break;
    datagram.insert(datagram.end(), message.begin(), message.end());
  }
  // Unreliable messages are cleared whether they were sent or not.
  m_unreliable.clear();
  // With nothing queued, the reply is a keep-alive.
  if (datagram.empty()) datagram = KeepAlive(m_sessionUid);
  Send(datagram, to);
}

void TestPeer::Send(const std::vector<uint8_t>& datagram, const sockaddr_in& to) {
  auto send = [&](const std::vector<uint8_t>& bytes) {
    // Drops and duplicates are decided separately for each send.
    if (Chance(m_options.drop)) return;
    sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  };
  if (Chance(m_options.reorder) && !m_heldBack) {
    // Only one datagram is held back at a time. It leaves right after the next datagram sent.
    m_heldBack = datagram;
    return;
  }
  send(datagram);
  if (Chance(m_options.duplicate)) send(datagram);
  if (m_heldBack) {
    send(*m_heldBack);
    m_heldBack.reset();
  }
}

std::vector<std::u16string> TestPeer::Scripts() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_scripts;
}

std::u16string TestPeer::LastUser() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_user;
}

std::u16string TestPeer::LastPassword() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_password;
}

int TestPeer::Logins() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_logins;
}

size_t TestPeer::PendingReliable() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_reliable.size();
}

}  // namespace zy::testing
