// Owned worker threads.
#include "platform/thread.hpp"

namespace zy {

ZyThread::~ZyThread() { StopAndJoin(); }

bool ZyThread::Start() {
  // A thread that finished but was never joined is still joinable, so Start refuses until Join has
  // run.
  if (m_running || m_thread.joinable()) return false;
  m_stopRequested = false;
  m_running = true;
  m_thread = std::thread([this] {
    Run();
    m_running = false;
  });
  return true;
}

void ZyThread::Join() {
  // A self-join is skipped, since std::thread reports joining itself as an error.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void ZyThread::StopAndJoin() {
  RequestStop();
  Join();
}

}  // namespace zy
