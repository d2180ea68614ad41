// MessageHandler: one receive thread of a UDP connection. It waits in poll()
// on the socket and on a wake-up descriptor of its own, because closing or
// replacing a socket does not wake a blocked receive on Linux; every
// datagram goes whole (up to the largest UDP payload) to the connection's
// sink.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "net/udp_connection.hpp"
#include "platform/thread.hpp"

namespace zy {

class MessageHandler : public ZyThread {
 public:
  MessageHandler(ZyUDPConnection& connection, const UdpStartTexts& texts);
  ~MessageHandler() override;

  // Makes the thread leave its wait and look at the stop flags again.
  void Wake();
  // How many times the thread has returned from its wait.
  uint64_t Passes() const { return m_passes.load(); }
  // Inside poll(): only then can the thread hold a socket that was replaced.
  bool InWait() const { return m_inWait.load(); }
  bool IsCurrentThread() const { return m_threadId.load() == std::this_thread::get_id(); }
  const UdpStartTexts& Texts() const { return m_texts; }

 protected:
  void Run() override;

 private:
  void ReceiveOne(uint8_t* buffer);

  ZyUDPConnection& m_connection;
  UdpStartTexts m_texts;
  int m_wake = -1;
  std::atomic<uint64_t> m_passes{0};
  std::atomic<bool> m_inWait{false};
  std::atomic<std::thread::id> m_threadId{};
};

}  // namespace zy
