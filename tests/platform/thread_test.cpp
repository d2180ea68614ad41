// Owned worker threads: started, stopped by their flag, joined by the owner.
#include "platform/thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace zy {
namespace {

class CountingWorker : public ZyThread {
 public:
  // Stopping here, in the derived destructor, ends Run before passes is destroyed, because base
  // destructors run only after the derived members are gone.
  ~CountingWorker() override { StopAndJoin(); }
  std::atomic<int> passes{0};

 protected:
  // Loops until the owner requests a stop. Yield keeps the loop from monopolising a core while the
  // test thread waits.
  void Run() override {
    while (!StopRequested()) {
      ++passes;
      std::this_thread::yield();
    }
  }
};

class OneShotWorker : public ZyThread {
 public:
  ~OneShotWorker() override { StopAndJoin(); }
  std::atomic<bool> ran{false};

 protected:
  void Run() override { ran = true; }
};

TEST(ZyThreadTest, StopFlagEndsRunAndJoinWaitsForIt) {
  CountingWorker worker;
  ASSERT_TRUE(worker.Start());
  EXPECT_FALSE(worker.Start()) << "a running worker cannot start twice";
  // Waits up to ten seconds for at least one pass, so the check below does not depend on
  // scheduling.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (worker.passes == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  worker.StopAndJoin();
  EXPECT_FALSE(worker.Running());
  // After the join, a snapshot of passes must stay equal to the counter, which shows the thread
  // has really ended.
  const int passes = worker.passes;
  EXPECT_GT(passes, 0);
  EXPECT_EQ(worker.passes, passes) << "no pass after the join";
}

TEST(ZyThreadTest, WorkerThatFinishesIsJoinedByItsOwner) {
  OneShotWorker worker;
  ASSERT_TRUE(worker.Start());
  worker.Join();
  EXPECT_TRUE(worker.ran);
  EXPECT_FALSE(worker.Running());
  // Join has already ended the thread, so StopAndJoin and then the destructor must cope with a
  // thread that has finished.
  worker.StopAndJoin();  // joining again is harmless
}

TEST(ZyThreadTest, DestroyingARunningWorkerStopsIt) {
  auto worker = std::make_unique<CountingWorker>();
  ASSERT_TRUE(worker->Start());
  worker.reset();  // must not hang or touch freed memory
  SUCCEED();
}

TEST(ZyCriticalSectionTest, IsReentrant) {
  ZyCriticalSection section;
  section.Enter();
  // A second entry from the owning thread must succeed; two Leave calls are then needed to balance
  // the two entries.
  EXPECT_TRUE(section.TryEnter());
  section.Leave();
  section.Leave();
  std::atomic<bool> taken{false};
  // Another thread can take the section only if the count has returned to zero, so this proves the
  // two Leave calls released it fully.
  std::thread other([&] {
    taken = section.TryEnter();
    if (taken) section.Leave();
  });
  other.join();
  EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace zy
