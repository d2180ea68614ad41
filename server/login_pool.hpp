// ZyLoginPool: the few worker threads that run password checks for the
// server, so a deliberately slow hash never holds up a receive thread.
// Receive threads queue logins here; the queue is bounded and a login that
// finds it full is refused at once rather than waited for. A login resent
// (the same login message from the same address and port) while the first
// is still queued or being checked is not queued again: the first one's
// answer is the answer (a second check would make a second session and
// strand the client on the first one's uid). The server owns
// the pool, starts it before its receive threads and stops it before them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "server/login_job.hpp"

namespace zy {

struct LoginPoolSettings {
  int workers = 2;  // at least one is started
  size_t queueBound = 16;  // logins waiting for a worker; 0 refuses every one
};

class ZyLoginPool {
 public:
  enum class Queued { kYes, kFull, kStopped, kAlreadyQueued };

  // `sink` finishes each login; it must outlive the workers (Stop joins them).
  explicit ZyLoginPool(LoginJobSink& sink);
  ~ZyLoginPool();
  ZyLoginPool(const ZyLoginPool&) = delete;
  ZyLoginPool& operator=(const ZyLoginPool&) = delete;

  // False when it is running already.
  bool Start(const LoginPoolSettings& settings);
  Queued Submit(LoginJob job);
  // Drops the logins still waiting (one log line with their count), lets
  // each worker finish the login in its hands and joins it.
  void Stop();
  size_t Waiting() const;

 private:
  class Worker;
  // Blocks until there is a job or the pool stops; false when it stops.
  bool NextJob(LoginJob& job);

  // The sender's address and port, then the login message.
  static std::string ResendKeyOf(const LoginJob& job);
  void Finished(const std::string& key);

  LoginJobSink& m_sink;
  mutable std::mutex m_lock;  // the queue, the endpoints and the flag below
  std::condition_variable m_ready;
  std::deque<LoginJob> m_jobs;
  // Every login queued or being checked, by its resend key.
  std::unordered_set<std::string> m_underWay;
  size_t m_queueBound = 0;
  bool m_accepting = false;
  std::vector<std::unique_ptr<Worker>> m_workers;  // main thread only
};

}  // namespace zy
