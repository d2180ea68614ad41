// The login workers and their queue. Jobs are taken oldest first; a worker
// checks the pool's stop flag between jobs, never in the middle of one, so
// a login it took is always answered.
#include "server/login_pool.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/thread.hpp"

namespace zy {

class ZyLoginPool::Worker : public ZyThread {
 public:
  explicit Worker(ZyLoginPool& pool) : m_pool(pool) {}
  ~Worker() override { StopAndJoin(); }

 protected:
  void Run() override {
    LoginJob job;
    while (!StopRequested() && m_pool.NextJob(job)) {
      // The key is taken before FinishLogin, which gets the job by reference, so Finished removes
      // exactly the key Submit stored.
      const std::string key = ResendKeyOf(job);
      m_pool.m_sink.FinishLogin(*this, job);
      // The key is released only after the login is answered, so a resend that arrives during the
      // check is still turned away.
      m_pool.Finished(key);
    }
  }

 private:
  ZyLoginPool& m_pool;
};

ZyLoginPool::ZyLoginPool(LoginJobSink& sink) : m_sink(sink) {}

ZyLoginPool::~ZyLoginPool() { Stop(); }

bool ZyLoginPool::Start(const LoginPoolSettings& settings) {
  // Only a pool with no workers starts. Stop empties the list, so a stopped pool can be started
  // again.
  if (!m_workers.empty()) return false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queueBound = settings.queueBound;
    m_accepting = true;
  }
  // A setting below one still starts one worker.
  for (int i = 0; i < std::max(settings.workers, 1); ++i) {
    m_workers.push_back(std::make_unique<Worker>(*this));
    m_workers.back()->Start();
  }
  return true;
}

ZyLoginPool::Queued ZyLoginPool::Submit(LoginJob job) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_accepting) return Queued::kStopped;
    std::string key = ResendKeyOf(job);
    // Refusing a duplicate comes before the bound check, so a resend is reported as already queued
    // even when the queue is full.
    if (m_underWay.count(key)) return Queued::kAlreadyQueued;
    if (m_jobs.size() >= m_queueBound) return Queued::kFull;
    m_underWay.insert(std::move(key));
    m_jobs.push_back(std::move(job));
  }
  // The worker is notified after the lock is released, so it does not wake to find the lock still
  // held.
  m_ready.notify_one();
  return Queued::kYes;
}

void ZyLoginPool::Stop() {
  size_t dropped = 0;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_accepting = false;
    dropped = m_jobs.size();
    // The resend keys are cleared with the jobs; a worker that finishes later erases a key that is
    // gone, which does nothing.
    m_jobs.clear();
    m_underWay.clear();
  }
  // Waking every worker makes each blocked NextJob see that the pool no longer accepts and return
  // false, so each join ends.
  m_ready.notify_all();
  for (auto& worker : m_workers) worker->StopAndJoin();
  m_workers.clear();
  if (dropped > 0) {
    LogLineNumber(u"ZyServer stopping, logins dropped unanswered:", static_cast<long long>(dropped));
  }
}

std::string ZyLoginPool::ResendKeyOf(const LoginJob& job) {
  std::string key(reinterpret_cast<const char*>(&job.from.sin_addr.s_addr),
                  sizeof job.from.sin_addr.s_addr);
  key.append(reinterpret_cast<const char*>(&job.from.sin_port), sizeof job.from.sin_port);
  // The login size is capped at the datagram's length. For example, loginSize 20 gives a key of 4
  // address bytes, 2 port bytes and 20 login bytes, all in network byte order.
  const size_t login = std::min(job.loginSize, job.datagram.size());
  key.append(reinterpret_cast<const char*>(job.datagram.data()), login);
  return key;
}

void ZyLoginPool::Finished(const std::string& key) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_underWay.erase(key);
}

size_t ZyLoginPool::Waiting() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_jobs.size();
}

bool ZyLoginPool::NextJob(LoginJob& job) {
  std::unique_lock<std::mutex> lock(m_lock);
  m_ready.wait(lock, [this] { return !m_accepting || !m_jobs.empty(); });
  // Once stopped, a worker gets no further job, even one that is still queued.
  if (!m_accepting) return false;
  job = std::move(m_jobs.front());
  m_jobs.pop_front();
  return true;
}

}  // namespace zy
