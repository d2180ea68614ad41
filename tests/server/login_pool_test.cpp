// The login pool on its own, with a sink that holds each job until the test
// lets it go: the queue bound while the workers are busy, jobs reaching a
// worker whole, and stopping with logins still waiting.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/thread.hpp"
#include "server/login_pool.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// Holds every job at the gate until Open(); remembers what it finished.
class GatedSink : public LoginJobSink {
 public:
  void FinishLogin(ZyThread&, LoginJob& job) override {
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_entered;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_open; });
    m_finished.push_back(job.datagram.at(0));
    m_threads.push_back(std::this_thread::get_id());
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = true;
    m_changed.notify_all();
  }
  // Bounded: false when fewer than `count` jobs arrive within 5 s.
  bool WaitEntered(int count) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_entered >= count; });
  }
  bool WaitFinished(size_t count) {
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_finished.size() >= count) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::vector<uint8_t> Finished() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_finished;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_threads;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_open = false;
  int m_entered = 0;
  std::vector<uint8_t> m_finished;
  std::vector<std::thread::id> m_threads;
};

// A login (the whole datagram) from its own port unless one is given.
LoginJob Job(uint8_t tag, uint16_t port = 0) {
  LoginJob job{std::vector<uint8_t>{tag, 1, 2, 3}, 4, {}, true, {}, {}};
  job.from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  job.from.sin_port = htons(port != 0 ? port : static_cast<uint16_t>(1000 + tag));
  return job;
}

class LoginPoolTest : public ::testing::Test {
 protected:
  testing::CapturedLog log;
  GatedSink sink;
  ZyLoginPool pool{sink};
};

TEST_F(LoginPoolTest, FullQueueRefusesWhileTheWorkerIsBusyAndTheQueuedRunLater) {
  ASSERT_TRUE(pool.Start({1, 2}));
  ASSERT_EQ(pool.Submit(Job(10)), ZyLoginPool::Queued::kYes);
  ASSERT_TRUE(sink.WaitEntered(1));  // the worker holds job 10
  EXPECT_EQ(pool.Submit(Job(11)), ZyLoginPool::Queued::kYes);
  EXPECT_EQ(pool.Submit(Job(12)), ZyLoginPool::Queued::kYes);
  EXPECT_EQ(pool.Submit(Job(13)), ZyLoginPool::Queued::kFull);
  EXPECT_EQ(pool.Waiting(), 2u);
  sink.Open();
  ASSERT_TRUE(sink.WaitFinished(3));
  EXPECT_EQ(sink.Finished(), (std::vector<uint8_t>{10, 11, 12}));
  for (auto id : sink.Threads()) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_EQ(pool.Submit(Job(14)), ZyLoginPool::Queued::kYes);  // room again
  EXPECT_TRUE(sink.WaitFinished(4));
}

TEST_F(LoginPoolTest, ResentLoginIsNotQueuedAgainUntilTheFirstIsAnswered) {
  ASSERT_TRUE(pool.Start({1, 4}));
  ASSERT_EQ(pool.Submit(Job(30, 5000)), ZyLoginPool::Queued::kYes);
  ASSERT_TRUE(sink.WaitEntered(1));  // being checked
  EXPECT_EQ(pool.Submit(Job(30, 5000)), ZyLoginPool::Queued::kAlreadyQueued);
  ASSERT_EQ(pool.Submit(Job(30, 5001)), ZyLoginPool::Queued::kYes);  // another port
  EXPECT_EQ(pool.Submit(Job(30, 5001)), ZyLoginPool::Queued::kAlreadyQueued);  // queued
  ASSERT_EQ(pool.Submit(Job(31, 5001)), ZyLoginPool::Queued::kYes);  // another login
  sink.Open();
  ASSERT_TRUE(sink.WaitFinished(3));
  EXPECT_EQ(sink.Finished(), (std::vector<uint8_t>{30, 30, 31}));
  // Answered: the same login from there is queued again.
  bool queued = false;
  for (int i = 0; i < 500 && !queued; ++i) {
    queued = pool.Submit(Job(30, 5000)) == ZyLoginPool::Queued::kYes;
    if (!queued) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(queued);
  EXPECT_TRUE(sink.WaitFinished(4));
}

TEST_F(LoginPoolTest, NothingIsQueuedBeforeStartOrAfterStop) {
  EXPECT_EQ(pool.Submit(Job(1)), ZyLoginPool::Queued::kStopped);
  ASSERT_TRUE(pool.Start({1, 4}));
  EXPECT_FALSE(pool.Start({1, 4}));
  pool.Stop();
  EXPECT_EQ(pool.Submit(Job(2)), ZyLoginPool::Queued::kStopped);
  EXPECT_TRUE(sink.Finished().empty());
}

// The worker finishes the job it holds; the waiting ones are dropped with
// one log line, and Stop returns only when the worker has been joined.
TEST_F(LoginPoolTest, StopDropsWaitingLoginsAndJoinsTheBusyWorker) {
  ASSERT_TRUE(pool.Start({1, 2}));  // full once two wait: the probe below never queues
  ASSERT_EQ(pool.Submit(Job(20)), ZyLoginPool::Queued::kYes);
  ASSERT_TRUE(sink.WaitEntered(1));
  ASSERT_EQ(pool.Submit(Job(21)), ZyLoginPool::Queued::kYes);
  ASSERT_EQ(pool.Submit(Job(22)), ZyLoginPool::Queued::kYes);
  std::thread stopper([this] { pool.Stop(); });
  bool refused = false;
  for (int i = 0; i < 500 && !refused; ++i) {
    refused = pool.Submit(Job(23)) == ZyLoginPool::Queued::kStopped;
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(refused);
  sink.Open();
  stopper.join();
  EXPECT_EQ(sink.Finished(), (std::vector<uint8_t>{20}));
  EXPECT_TRUE(log.Contains(u"ZyServer stopping, logins dropped unanswered: 2"));
}

}  // namespace
}  // namespace zy
