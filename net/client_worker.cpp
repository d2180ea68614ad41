// The client's send loop.
#include "net/client_worker.hpp"

#include <chrono>

#include "net/client.hpp"

namespace zy {

void ZyClientWorker::Nudge() {
  std::lock_guard<std::mutex> lock(m_waitLock);
  m_nudged = true;
  m_wake.notify_all();
}

// The stop is requested before the nudge, so the woken loop sees it and exits before Join waits.
void ZyClientWorker::Stop() {
  RequestStop();
  Nudge();
  Join();
}

// Each pass runs one send step, and its return value is the wait. Nudge or a stop ends the wait
// early; clearing the flag makes one nudge end one wait.
void ZyClientWorker::Run() {
  while (!StopRequested()) {
    const uint32_t wait_ms = m_client.WorkerStep();
    std::unique_lock<std::mutex> lock(m_waitLock);
    m_wake.wait_for(lock, std::chrono::milliseconds(wait_ms),
                    [this] { return m_nudged || StopRequested(); });
    m_nudged = false;
  }
}

}  // namespace zy
