// The per-address login attempt limit on a fake clock: the count per
// window, the one refusal worth logging, addresses kept apart, and the
// bound on how many addresses it remembers.
#include <gtest/gtest.h>

#include <vector>

#include "server/login_attempt_limit.hpp"

namespace zy {
namespace {

using Verdict = LoginAttemptLimit::Verdict;

class AttemptLimit : public ::testing::Test {
 protected:
  std::vector<Verdict> Attempts(uint32_t address, int count) {
    std::vector<Verdict> verdicts;
    for (int i = 0; i < count; ++i) verdicts.push_back(limit.Attempt(address));
    return verdicts;
  }
  FakeClock clock{4000000000u};  // close to the wrap, which windows must survive
  LoginAttemptLimit limit{clock};
};

TEST_F(AttemptLimit, RefusesPastTheCountAndFlagsOnlyTheFirstRefusalOfAWindow) {
  limit.Set({2, 1000, 16});
  EXPECT_EQ(Attempts(7, 5), (std::vector<Verdict>{Verdict::kAllowed, Verdict::kAllowed,
                                                  Verdict::kRefusedFirst, Verdict::kRefused,
                                                  Verdict::kRefused}));
  EXPECT_EQ(limit.Attempt(8), Verdict::kAllowed);  // another address has its own count
  clock.Advance(999);
  EXPECT_EQ(limit.Attempt(7), Verdict::kRefused);
  clock.Advance(300000000);  // past the 32-bit wrap
  EXPECT_EQ(Attempts(7, 3), (std::vector<Verdict>{Verdict::kAllowed, Verdict::kAllowed,
                                                  Verdict::kRefusedFirst}));
}

TEST_F(AttemptLimit, ZeroAttemptsLiftsTheLimit) {
  limit.Set({0, 1000, 16});
  for (Verdict verdict : Attempts(7, 100)) EXPECT_EQ(verdict, Verdict::kAllowed);
  EXPECT_EQ(limit.Remembered(), 0u);
}

TEST_F(AttemptLimit, RemembersAtMostItsBoundOfAddresses) {
  limit.Set({1, 1000, 4});
  for (uint32_t address = 1; address <= 1000; ++address) limit.Attempt(address);
  EXPECT_LE(limit.Remembered(), 4u);
}

// When every remembered window is still open, the oldest one goes; an
// expired window goes before any open one.
TEST_F(AttemptLimit, ForgetsExpiredWindowsFirstThenTheOldest) {
  limit.Set({1, 1000, 2});
  limit.Attempt(1);
  clock.Advance(10);
  limit.Attempt(2);
  clock.Advance(10);
  limit.Attempt(3);  // full and nothing expired: address 1 is forgotten
  EXPECT_EQ(limit.Attempt(1), Verdict::kAllowed);  // and now address 2
  EXPECT_EQ(limit.Attempt(3), Verdict::kRefusedFirst);  // still remembered
  clock.Advance(5000);
  limit.Attempt(4);  // both windows have passed: both are forgotten
  EXPECT_EQ(limit.Remembered(), 1u);
}

}  // namespace
}  // namespace zy
