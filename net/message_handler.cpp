// The receive thread's loop.
#include "net/message_handler.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace zy {
namespace {

// A wait that nothing ends still comes back now and then, so a thread can
// never sleep through a stop whatever happens to the descriptors.
constexpr int kPollMs = 500;

}  // namespace

MessageHandler::MessageHandler(ZyUDPConnection& connection, const UdpStartTexts& texts)
    : m_connection(connection), m_texts(texts), m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

MessageHandler::~MessageHandler() {
  RequestStop();
  Wake();
  Join();
  if (m_wake >= 0) close(m_wake);
}

void MessageHandler::Wake() {
  if (m_wake < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(m_wake, &one, sizeof one);
}

void MessageHandler::Run() {
  m_threadId = std::this_thread::get_id();
  m_connection.ThreadStarted();
  // One byte more than the largest datagram: a zero byte always follows the data.
  std::vector<uint8_t> buffer(ZyUDPConnection::kMaxDatagram + 1);
  while (!StopRequested() && !m_connection.Stopping()) {
    pollfd waits[2] = {{m_connection.Socket(), POLLIN, 0}, {m_wake, POLLIN, 0}};
    m_inWait = true;
    const int ready = poll(waits, 2, kPollMs);
    m_inWait = false;
    ++m_passes;
    if (waits[1].revents & POLLIN) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t got = read(m_wake, &count, sizeof count);
    }
    if (StopRequested() || m_connection.Stopping()) break;
    if (ready > 0 && (waits[0].revents & (POLLIN | POLLERR))) ReceiveOne(buffer.data());
  }
  m_connection.ThreadEnded();
}

void MessageHandler::ReceiveOne(uint8_t* buffer) {
  sockaddr_in from{};
  socklen_t from_size = sizeof from;
  const ssize_t got = recvfrom(m_connection.Socket(), buffer, ZyUDPConnection::kMaxDatagram,
                               MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &from_size);
  if (got < 1) return;  // an error queued by ICMP, or another thread took the datagram
  buffer[got] = 0;
  m_connection.Sink().OnDatagram(*this, {buffer, static_cast<size_t>(got)}, from);
}

}  // namespace zy
