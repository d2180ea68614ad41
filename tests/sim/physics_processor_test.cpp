// The physics processor: the step over every entity with its hooks, slow
// motion, ProcessEntityPhysics on a supplied clock, the physics rate that
// paces the thread, and the thread itself (owned, joined, and safe against
// entities deleted and re-created between its steps).
#include "sim/physics_processor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scene/entity/entity_world.hpp"
#include "scene/world/world_data.hpp"

namespace zy {
namespace {

class RecordingHooks : public PhysicsStepHooks {
 public:
  void BeforeIntegrate(ZyEntity& entity, uint32_t clock_ms) override {
    events.push_back("before " + Name(entity) + " " + std::to_string(clock_ms));
  }
  void AfterIntegrate(ZyEntity& entity, uint32_t clock_ms) override {
    events.push_back("after " + Name(entity) + " " + std::to_string(clock_ms));
  }
  void AfterStep(uint32_t clock_ms) override { events.push_back("step " + std::to_string(clock_ms)); }

  std::vector<std::string> events;

 private:
  static std::string Name(const ZyEntity& entity) {
    return std::string(entity.Name().begin(), entity.Name().end());
  }
};

// Records its sleeps; sleeping advances the clock without waiting.
class SleepRecordingClock : public FakeClock {
 public:
  using FakeClock::FakeClock;
  void SleepMs(uint32_t ms) override {
    {
      std::lock_guard lock(m_mutex);
      m_sleeps.push_back(ms);
    }
    FakeClock::SleepMs(ms);
    std::this_thread::yield();
  }
  std::vector<uint32_t> Sleeps() {
    std::lock_guard lock(m_mutex);
    return m_sleeps;
  }

 private:
  std::mutex m_mutex;
  std::vector<uint32_t> m_sleeps;
};

class PhysicsProcessorTest : public ::testing::Test {
 protected:
  ZyEntity* Add(std::u16string name) {
    ZyEntity* entity = entities.Add(std::make_unique<ZyEntity>(std::move(name)));
    entity->body.constantForce = {0, 0, 1};  // SIMPLE: one unit of z per step
    return entity;
  }
  float Z(const ZyEntity* entity) const { return entity->Position().z; }

  ZyEntityWorld entities;
  ZyWorldData world;
  SleepRecordingClock clock{5000};
  WorldGate gate;
  ZyPhysicsProcessor processor{entities, world, gate, clock};
};

TEST_F(PhysicsProcessorTest, AStepUpdatesEveryEntityInOrderBetweenItsHooks) {
  RecordingHooks hooks;
  processor.SetStepHooks(&hooks);
  ZyEntity* a = Add(u"a");
  ZyEntity* b = Add(u"b");
  processor.Step(100);
  EXPECT_EQ(hooks.events, (std::vector<std::string>{"before a 100", "after a 100", "before b 100",
                                                    "after b 100", "step 100"}));
  EXPECT_EQ(Z(a), 1.0f);
  EXPECT_EQ(Z(b), 1.0f);
  EXPECT_EQ(processor.StepCount(), 1u);
  processor.SetStepHooks(nullptr);
  processor.Step(116);
  EXPECT_EQ(hooks.events.size(), 5u) << "removed hooks are not called";
}

// The walk loads entities ahead of the one it steps; removed entities leave
// holes in its order that it passes over.
TEST_F(PhysicsProcessorTest, AStepWithoutHooksMovesEachRemainingEntityOnce) {
  std::vector<ZyEntity*> added;
  for (int i = 0; i < 12; ++i) added.push_back(Add(u"e"));
  for (size_t i = 0; i < added.size(); i += 3) ASSERT_TRUE(entities.Remove(added[i]));
  processor.Step(100);
  processor.Step(116);
  size_t moved = 0;
  entities.ForEach([&](ZyEntity& e) {
    EXPECT_EQ(Z(&e), 2.0f) << e.Uid();
    ++moved;
  });
  EXPECT_EQ(moved, 8u);
}

struct SlowMotionCase {
  float value;
  float ratio;
  uint32_t interval;
};

TEST_F(PhysicsProcessorTest, SlowMotionValuesGiveRatioAndInterval) {
  const SlowMotionCase cases[] = {
      {9999.0f, 0.0f, 9999}, {60.0f, 1.0f, 0}, {0.0f, 1.0f, 0},
      {-5.0f, 1.0f, 0},      {30.0f, 0.5f, 33}, {120.0f, 2.0f, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processor.SetSlowMotion(c.value), c.ratio) << c.value;
    EXPECT_EQ(processor.SlowMotionIntervalMs(), c.interval) << c.value;
  }
}

TEST_F(PhysicsProcessorTest, FrozenWorldMovesOnlyFilteredEntities) {
  ZyEntity* frozen = Add(u"frozen");
  ZyEntity* filtered = Add(u"filtered");
  filtered->slowMotionFilter = true;
  processor.SetSlowMotion(9999);
  for (uint32_t t = 0; t < 10; ++t) processor.Step(t * 16);
  EXPECT_EQ(Z(frozen), 0.0f);
  EXPECT_EQ(Z(filtered), 10.0f);
  processor.SetSlowMotion(60);
  processor.Step(200);
  EXPECT_EQ(Z(frozen), 1.0f) << "normal speed again";
}

// At 30 a step is active once 33 ms have passed since the last active one;
// the first step under slow motion starts the count.
TEST_F(PhysicsProcessorTest, SlowMotionSkipsStepsUntilItsIntervalHasPassed) {
  ZyEntity* entity = Add(u"e");
  processor.SetSlowMotion(30);
  std::vector<float> z;
  for (uint32_t t = 0; t <= 160; t += 16) {
    processor.Step(t);
    z.push_back(Z(entity));
  }
  // Steps at 0 16 32 48 64 80 96 112 128 144 160: active at 48, 96, 144.
  EXPECT_EQ(z, (std::vector<float>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3}));
}

TEST_F(PhysicsProcessorTest, ProcessEntityStepsOneEntityOnAnAdvancingClock) {
  RecordingHooks hooks;
  processor.SetStepHooks(&hooks);
  ZyEntity* entity = Add(u"e");
  ZyEntity* other = Add(u"other");
  EXPECT_EQ(processor.ProcessEntity(*entity, 0, kIdentityMatrix4), 0);
  EXPECT_EQ(processor.ProcessEntity(*entity, -4, kIdentityMatrix4), 0);
  EXPECT_TRUE(hooks.events.empty());
  EXPECT_EQ(processor.ProcessEntity(*entity, 3, kIdentityMatrix4), 3);
  EXPECT_EQ(hooks.events, (std::vector<std::string>{"before e 5000", "after e 5000", "before e 5016",
                                                    "after e 5016", "before e 5032", "after e 5032"}));
  EXPECT_EQ(Z(entity), 3.0f);
  EXPECT_EQ(Z(other), 0.0f);
  EXPECT_EQ(processor.ProcessEntity(*entity, 1000000, kIdentityMatrix4),
            ZyPhysicsProcessor::kMaxProcessSteps);
}

TEST_F(PhysicsProcessorTest, PhysicsRateSetsIntervalAndTimeScale) {
  EXPECT_EQ(processor.StepIntervalMs(), 16u);
  EXPECT_TRUE(processor.SetPhysicsRate(30));
  EXPECT_EQ(processor.StepIntervalMs(), 33u);
  EXPECT_EQ(processor.TimeScale(), 2.0f);
  EXPECT_FALSE(processor.SetPhysicsRate(0));
  EXPECT_FALSE(processor.SetPhysicsRate(-60));
  EXPECT_EQ(processor.StepIntervalMs(), 33u) << "a rate of 0 or less changes nothing";
}

void WaitForSteps(const ZyPhysicsProcessor& processor, uint64_t steps) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (processor.StepCount() < steps && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST_F(PhysicsProcessorTest, TheThreadSleepsOutTheStepIntervalAndStopsWhenClosedDown) {
  processor.SetPhysicsRate(25);
  ASSERT_TRUE(processor.Start());
  WaitForSteps(processor, 5);
  processor.CloseDown();
  EXPECT_FALSE(processor.Running());
  const uint64_t steps = processor.StepCount();
  EXPECT_GE(steps, 5u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(processor.StepCount(), steps) << "no step after CloseDown";
  const std::vector<uint32_t> sleeps = clock.Sleeps();
  ASSERT_FALSE(sleeps.empty());
  for (uint32_t ms : sleeps) EXPECT_EQ(ms, 40u) << "1000 / 25, the fake step taking no time";
}

// The main thread deletes and re-creates entities (the same names, so the
// same uids) under the world lock while the thread steps them: no step may
// see a destroyed entity. Run under the sanitizers to make it count.
TEST_F(PhysicsProcessorTest, EntitiesDeletedAndRecreatedBetweenStepsLeaveNothingDangling) {
  for (int i = 0; i < 50; ++i) Add(u"e" + std::u16string(1, char16_t(u'0' + i % 10)));
  ASSERT_TRUE(processor.Start());
  for (int tick = 0; tick < 200; ++tick) {
    const WorldGate::Hold hold = gate.Enter(WorldGate::Phase::kTick);
    std::vector<ZyEntity*> doomed = entities.EntitiesOfType(1);
    for (size_t i = 0; i < doomed.size(); i += 2) entities.Remove(doomed[i]);
    while (entities.Count() < 50) Add(u"again");
  }
  WaitForSteps(processor, 20);
  processor.CloseDown();
  EXPECT_EQ(entities.Count(), 50u);
  std::vector<uint32_t> uids;
  entities.ForEach([&uids](ZyEntity& e) { uids.push_back(e.Uid()); });
  std::sort(uids.begin(), uids.end());
  for (size_t i = 0; i < uids.size(); ++i) EXPECT_EQ(uids[i], i + 1) << "uids stay compact";
}

}  // namespace
}  // namespace zy
