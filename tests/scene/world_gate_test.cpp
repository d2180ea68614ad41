// The world gate: phases nest and come back as each hold ends, another
// thread is kept out until the outermost hold ends, and a nested hold never
// releases what an outer one took.
#include <gtest/gtest.h>

#include <future>

#include "scene/world_gate.hpp"

namespace zy {
namespace {

using Phase = WorldGate::Phase;

bool FreeForAnotherThread(WorldGate& gate) {
  return std::async(std::launch::async, [&gate] { return gate.FreeForThisThread(); }).get();
}

TEST(WorldGateTest, NestedHoldsKeepOtherThreadsOutAndPutTheirPhaseBack) {
  WorldGate gate;
  EXPECT_EQ(gate.CurrentPhase(), Phase::kOpen);
  {
    const WorldGate::Hold tick = gate.Enter(Phase::kTick);
    EXPECT_EQ(gate.CurrentPhase(), Phase::kTick);
    {
      const WorldGate::Hold command = gate.Enter(Phase::kCommand);
      EXPECT_EQ(gate.CurrentPhase(), Phase::kCommand);
      {
        const WorldGate::Hold view = gate.Enter(Phase::kView);
        EXPECT_EQ(gate.CurrentPhase(), Phase::kView);
      }
      EXPECT_EQ(gate.CurrentPhase(), Phase::kCommand);
    }
    // The inner holds are gone; the tick's is not.
    EXPECT_EQ(gate.CurrentPhase(), Phase::kTick);
    EXPECT_FALSE(FreeForAnotherThread(gate));
  }
  EXPECT_EQ(gate.CurrentPhase(), Phase::kOpen);
  EXPECT_TRUE(FreeForAnotherThread(gate));
}

TEST(WorldGateTest, AnotherThreadWaitsForTheHoldToEnd) {
  WorldGate gate;
  std::promise<void> entered;
  std::promise<void> release;
  auto step = std::async(std::launch::async, [&] {
    const WorldGate::Hold hold = gate.Enter(Phase::kStep);
    entered.set_value();
    release.get_future().wait();
  });
  entered.get_future().wait();
  EXPECT_FALSE(gate.FreeForThisThread());
  release.set_value();
  step.get();
  EXPECT_TRUE(gate.FreeForThisThread());
  const WorldGate::Hold tick = gate.Enter(Phase::kTick);
  EXPECT_EQ(gate.CurrentPhase(), Phase::kTick);
}

}  // namespace
}  // namespace zy
