// Animation managers and speed triggers on hand-stepped physics: the hooks
// the engine gives the physics step run them, the managers after each
// entity's integration with its forces and velocity, the speed triggers
// before it with its position and the step clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/animation/entity_animation.hpp"
#include "scene/animation/node_animation.hpp"
#include "scene/animation/step_update.hpp"
#include "scene/entity/visual_instance.hpp"
#include "scene/modifier/speed_trigger.hpp"
#include "support/still_physics_world.hpp"

namespace zy {
namespace {

// Speed triggers run before integration with the processor's clock and the shared effects.
// Managers run after it with stepClock, which Steps keeps equal to the clock given to Step.
class AnimationStepHooks : public PhysicsStepHooks {
 public:
  void BeforeIntegrate(ZyEntity& entity, uint32_t clock_ms) override {
    RunSpeedTriggers(entity, clock_ms, effects);
  }
  void AfterIntegrate(ZyEntity& entity, uint32_t /*clock_ms*/) override {
    UpdateAnimationManagers(entity, stepClock);
  }
  // The fixture sets postScript so that each script a trigger posts lands in `posted`.
  ModifierEffects effects;
  uint32_t stepClock = 0;
};

// "Walker": one node "Legs" with the channels Idle, Walk, Run, Back, Jump.
std::unique_ptr<ZyVisual> WalkerVisual() {
  // A visual with one node carrying five channels, built directly rather than loaded, so the
  // manager has channels to play.
  auto visual = std::make_unique<ZyVisual>(u"Walker");
  visual->SetKey(u"WALKER");  // as the visual database files it
  auto legs = std::make_unique<ZyNode>();
  legs->Frame().name = u"Legs";
  for (const char16_t* name : {u"Idle", u"Walk", u"Run", u"Back", u"Jump"}) {
    auto channel = std::make_unique<ZyAnimationChannel>();
    channel->name = name;
    channel->Track(AnimationTrack::kRotateX) = {{0, 0}, {10, 1000}};
    legs->AddChannel(std::move(channel));
  }
  visual->AppendNode(std::move(legs));
  return visual;
}

class AnimationStepTest : public ::testing::Test {
 protected:
  AnimationStepTest() {
    // The hooks are set before any step, so every step below runs them.
    world.processor.SetStepHooks(&hooks);
    hooks.effects.postScript = [this](std::u16string_view text) { posted.emplace_back(text); };
    world.commands.RunText(u"CreateEntity(walker)");
    walker = world.entities.FindByName(u"walker");
    source = WalkerVisual();
    walker->Bind(MakeVisualInstance(*source));
    // A manager on the entity's animation, starting from "Idle". Each event gives a force kind, a
    // threshold and an animation; with 0.8 both Walk (0.1) and Run (0.5) pass, and Run, whose
    // fourth field is higher, wins.
    ZyAnimationManager& manager = walker->EnsureAnimation().AddManager(
        std::make_unique<ZyAnimationManager>(u"Walker", u"Idle", 200));
    manager.AddEvent({kDefaultAnimEvent, 0, u"Idle", 0, 1});
    manager.AddEvent({2, 0.1f, u"Walk", 1, 1});  // POS_ZAXIS_FORCE
    manager.AddEvent({2, 0.5f, u"Run", 2, 1});
    manager.AddEvent({5, 0.1f, u"Back", 1, 1});  // NEG_ZAXIS_FORCE
    this->manager = &manager;
  }

  // `count` physics steps 16 ms apart.
  void Steps(int count) {
    // stepClock is advanced before Step, so the processor and the hooks see the same time, 16 ms
    // further each step.
    for (int i = 0; i < count; ++i) {
      hooks.stepClock += 16;
      world.processor.Step(hooks.stepClock);
    }
  }
  // Joins the names of the playing channels, so two playing at once would read as, for example,
  // "IdleWalk". It is empty if the node has no animation.
  std::u16string Playing() {
    const ZyNodeAnimation* animation =
        walker->Visuals()[0].instance->FindNode(u"Legs")->Animation();
    if (!animation) return u"";
    std::u16string names;
    for (const PlayingChannel& p : animation->Channels()) {
      if (p.playing) names += p.channel->name;
    }
    return names;
  }

  StillPhysicsWorld world;
  AnimationStepHooks hooks;
  std::unique_ptr<ZyVisual> source;
  ZyEntity* walker = nullptr;
  ZyAnimationManager* manager = nullptr;
  std::vector<std::u16string> posted;
};

struct ChoiceCase {
  const char* label;
  float forceZ;
  const char16_t* expected;
};

TEST_F(AnimationStepTest, TheChoiceFollowsTheForceByPriority) {
  const ChoiceCase cases[] = {
      {"still", 0.0f, u"Idle"},       {"slow", 0.2f, u"Walk"}, {"fast", 0.8f, u"Run"},
      {"backwards", -0.2f, u"Back"}, {"below_every_threshold", 0.05f, u"Idle"},
  };
  // 0.05 is below every threshold, so the default event gives Idle; -0.2 matches the Back event.
  for (const ChoiceCase& c : cases) {
    walker->body.constantForce = {0, 0, c.forceZ};
    EXPECT_EQ(manager->Choose(walker->body, walker->Matrix()), c.expected) << c.label;
  }
}

// A new choice plays only once it has held for more than five steps; a
// step back to the current one resets the count.
TEST_F(AnimationStepTest, TheCandidateCounterHoldsBackAChange) {
  // With no gravity, only the constant force moves the walker.
  world.processor.Environment().gravity = 0.0f;
  Steps(6);
  EXPECT_EQ(manager->Current(), u"Idle");
  EXPECT_EQ(Playing(), u"Idle");
  walker->body.constantForce = {0, 0, 0.2f};
  // Five steps of Walk leave the counter at 5, not yet past five, so Idle stays.
  Steps(5);
  EXPECT_EQ(manager->CandidateCounter(), 5);
  EXPECT_EQ(manager->Current(), u"Idle");
  walker->body.constantForce = {};
  // One step back at Idle resets the counter to 0.
  Steps(1);
  EXPECT_EQ(manager->CandidateCounter(), 0);
  walker->body.constantForce = {0, 0, 0.2f};
  // The sixth straight step of Walk passes five, so the change is made and the channel plays.
  Steps(6);
  EXPECT_EQ(manager->Current(), u"Walk");
  EXPECT_EQ(Playing(), u"Walk");
}

TEST_F(AnimationStepTest, AnOverridePlaysForItsDurationThenTheChoiceReturns) {
  Steps(6);
  // A one-shot 100 ms Jump that takes over from the chosen animation.
  AnimationOverride jump;
  jump.animation = u"Jump";
  jump.durationMs = 100;
  jump.loop = false;
  manager->SetOverride(jump);
  Steps(1);
  EXPECT_EQ(manager->Current(), u"Jump");
  EXPECT_EQ(Playing(), u"Jump");
  // The channel last added to the node's list is the Jump, and it does not loop.
  EXPECT_FALSE(walker->Visuals()[0].instance->FindNode(u"Legs")->Animation()->Channels().back().loop);
  Steps(6);
  EXPECT_EQ(Playing(), u"Jump") << "96 ms of 100";
  // Two more steps bring it to 128 ms, past 100, so the override is cleared and the choice returns
  // to Idle.
  Steps(2);
  EXPECT_FALSE(manager->Override().has_value());
  EXPECT_EQ(manager->Current(), u"Idle");
  EXPECT_EQ(Playing(), u"Idle");
}

TEST_F(AnimationStepTest, AMissingCurrentAnimationIsLoggedOnce) {
  // Dance, with the highest fourth field, wins at force 0.2, but the visual has no Dance channel.
  // The manager still takes Dance as current, and its missing channel is logged once over all 20
  // steps.
  manager->AddEvent({2, 0.1f, u"Dance", 5, 1});
  walker->body.constantForce = {0, 0, 0.2f};
  Steps(20);
  EXPECT_EQ(manager->Current(), u"Dance");
  size_t lines = 0;
  for (const auto& line : world.log.Lines()) {
    lines += line == u"SetAnimation CommitManagementState cannot find animation:Dance";
  }
  EXPECT_EQ(lines, 1u);
}

// Every 100 ms the distance moved is measured; 1 to 3 feet is in range.
TEST_F(AnimationStepTest, ASpeedTriggerFiresOnEnteringItsRange) {
  SpeedTriggerData trigger;
  trigger.minimum = 1.0f;
  trigger.maximum = 3.0f;
  trigger.intervalMs = 100;
  trigger.script = u"Log(fast)";
  // Measured from the current clock, 0, so the first check comes after more than 100 ms.
  trigger.lastCheckMs = hooks.stepClock;
  walker->EnsureAnimation().Modifiers().Add(kModifierScriptSpeedTrigger, trigger);
  world.processor.Environment().gravity = 0.0f;
  // A check needs more than 100 ms, which is 7 steps (112 ms), so each check sees 7 times
  // forcePerStep; for example, 0.25 gives 1.75 ft. 14 steps make two checks per leg, and
  // firedSoFar is the running total of posted scripts.
  struct Leg {
    const char* label;
    float forcePerStep;  // feet per 16 ms step
    int steps;
    size_t firedSoFar;
  };
  const Leg legs[] = {
      {"too_slow", 0.05f, 14, 0},   // 0.35 ft per check
      {"in_range", 0.25f, 14, 1},   // 1.75 ft per check: fires on entering
      {"still_in_range", 0.25f, 14, 1},
      {"too_fast", 1.0f, 14, 1},
      {"in_range_again", 0.25f, 14, 2},
  };
  for (const Leg& leg : legs) {
    walker->body.constantForce = {leg.forcePerStep, 0, 0};
    Steps(leg.steps);
    EXPECT_EQ(posted.size(), leg.firedSoFar) << leg.label;
  }
}

TEST_F(AnimationStepTest, SpeedTriggerEvaluationSteps) {
  SpeedTriggerData t;
  t.minimum = 0.0f;
  t.maximum = 10.0f;
  t.intervalMs = 100;
  t.lastCheckMs = 1000;
  // The first call only stores the position; lastCheckMs stays 1000, as the later calls show.
  EXPECT_FALSE(EvaluateSpeedTrigger(t, {0, 0, 0}, 2000)) << "the first only remembers";
  EXPECT_FALSE(EvaluateSpeedTrigger(t, {1, 0, 0}, 1100)) << "not more than the interval";
  EXPECT_FALSE(EvaluateSpeedTrigger(t, {1, 0, 0}, 900)) << "not after the last check";
  // 101 ms after 1000, and 1 ft is within 0 to 10, so it fires and the check time becomes 1101.
  EXPECT_TRUE(EvaluateSpeedTrigger(t, {1, 0, 0}, 1101));
  EXPECT_FALSE(EvaluateSpeedTrigger(t, {2, 0, 0}, 1300)) << "in range already";
  t.repeat = true;
  EXPECT_TRUE(EvaluateSpeedTrigger(t, {3, 0, 0}, 1500)) << "repeating";
  // Clears the in-range flag and restarts the interval at 1500, so 1550 is too soon and 1601
  // fires.
  FlagSpeedTrigger(t, false, 1500);
  t.repeat = false;
  EXPECT_FALSE(EvaluateSpeedTrigger(t, {3, 0, 0}, 1550)) << "the interval restarted";
  EXPECT_TRUE(EvaluateSpeedTrigger(t, {3, 0, 0}, 1601)) << "flag cleared: fires again";
}

}  // namespace
}  // namespace zy
