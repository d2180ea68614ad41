// ZyClientWorker: the client's send loop. It runs a send cycle every
// communication rate and waits on a condition so that a stop, or a new
// rate from the login reply, takes effect at once instead of after a sleep.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/thread.hpp"

namespace zy {

class ZyClient;

class ZyClientWorker : public ZyThread {
 public:
  explicit ZyClientWorker(ZyClient& client) : m_client(client) {}
  ~ZyClientWorker() override { Stop(); }

  // Ends the current wait early (the rate changed).
  void Nudge();
  void Stop();

 protected:
  void Run() override;

 private:
  ZyClient& m_client;
  std::mutex m_waitLock;
  std::condition_variable m_wake;
  bool m_nudged = false;
};

}  // namespace zy
