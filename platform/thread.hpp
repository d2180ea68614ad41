// Worker threads and locks. A worker is an object owned by its subsystem:
// Start() runs Run() on a new thread, RequestStop() sets the stop flag that
// Run() polls, and the owner joins it (StopAndJoin) before the worker's own
// members go away, so a worker never outlives what it uses. A derived
// class's destructor must call StopAndJoin() itself: by the time the base
// destructor runs, the derived part that Run() uses is already gone.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace zy {

class ZyThread {
 public:
  ZyThread() = default;
  virtual ~ZyThread();
  ZyThread(const ZyThread&) = delete;
  ZyThread& operator=(const ZyThread&) = delete;

  // False when the worker is already running.
  bool Start();
  void RequestStop() { m_stopRequested = true; }
  bool StopRequested() const { return m_stopRequested; }
  // Waits for Run() to return. Never call it from the worker itself.
  void Join();
  void StopAndJoin();
  bool Running() const { return m_running; }

 protected:
  // The thread's body; returns when StopRequested() becomes true (or when
  // its work is done).
  virtual void Run() = 0;

 private:
  std::thread m_thread;
  std::atomic<bool> m_stopRequested{false};
  std::atomic<bool> m_running{false};
};

// A re-entrant lock: the thread that holds it may take it again.
class ZyCriticalSection {
 public:
  virtual ~ZyCriticalSection() = default;
  void Enter() { m_mutex.lock(); }
  void Leave() { m_mutex.unlock(); }
  bool TryEnter() { return m_mutex.try_lock(); }
  std::recursive_mutex& Mutex() { return m_mutex; }

 private:
  std::recursive_mutex m_mutex;
};

using CriticalSectionLock = std::lock_guard<std::recursive_mutex>;

}  // namespace zy
