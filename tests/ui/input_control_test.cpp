// Control bindings: triggers over key sequences between ticks, the
// movement steps and their clamps, AddControlEvent's argument forms and
// replacement, the environment filter, DoScript, the controls target and
// the end of its entity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.hpp"
#include "scene/entity/physics_body.hpp"
#include "ui/input/control_actions.hpp"
#include "input_fixture.hpp"

namespace zy {
namespace {

using ControlTest = InputFixture;

// Key steps between ticks: 'D' down, 'U' up, '|' a tick.
struct TriggerCase {
  // The trigger name as AddControlEvent reads it.
  const char16_t* trigger;
  const char* steps;
  std::vector<int> firedAt;  // ticks (0-based) in which the script ran
};

// The trigger reads the key state at each tick. A press and release that both fall between two
// ticks are never seen, as the cases marked with an empty list show. OnDown fires again only after
// a release, OnRelease fires in the tick that sees the key up, and WhenUp fires in every tick with
// the key up.
TEST_F(ControlTest, TriggersOverKeySequences) {
  const TriggerCase cases[] = {
      {u"OnDown", "D|||U|D|", {0, 4}},
      {u"OnRelease", "D||U||", {2}},
      {u"WhenDown", "D|||U|", {0, 1, 2}},
      {u"WhenUp", "|D|U|", {0, 2}},
      {u"NoChange", "D|U|", {}},
      {u"OnDown", "DU|DU|", {}},  // pressed and released between ticks
      {u"OnRelease", "DU|D|UD|", {}},
      {u"WhenDown", "DU|", {}},
  };
  for (const TriggerCase& c : cases) {
    // A new entity for each case, with the key released and the entity deleted at the end, so no
    // binding or key state carries into the next case.
    Run(u"CreateEntity(k)");
    Run(u"AddControlEvent(k,K," + std::u16string(c.trigger) + u",DoScript,NONE,Label,Fired)");
    Run(u"BindControlsToEntity(k)");
    std::vector<int> fired;
    int tick = 0;
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'D') Input().KeyDown('K');
      if (*step == 'U') Input().KeyUp('K');
      if (*step != '|') continue;
      // The posted scripts are cleared before each tick, so a non-empty list means this tick ran
      // the script.
      posted.clear();
      Tick();
      if (!posted.empty()) fired.push_back(tick);
      ++tick;
    }
    EXPECT_EQ(fired, c.firedAt) << Utf16ToUtf8(c.trigger) << " " << c.steps;
    Input().KeyUp('K');
    Run(u"DeleteEntity(k)");
  }
}

// One movement step: the action, the axis value before it and the value after it.
struct MoveCase {
  int32_t action;
  float start;
  float expected;
};

// Limits 10 (the negative slots -10) and rates 4 forward, 3 back. A move
// from beyond the limit lands on it.
TEST(ControlMovement, MoveAndStopStepsClamp) {
  // Forward moves z down by 4 and stops at -10: -8-4 = -12 becomes -10. StopFoward steps back
  // toward 0 by 3 (-8 becomes -5, -2 becomes 0) and leaves a positive value alone. Backwards adds
  // 3 and clamps: 8 becomes 10.
  const MoveCase force_z[] = {
      {kActionMoveFoward, 0, -4},     {kActionMoveFoward, -8, -10},  {kActionMoveFoward, -12, -10},
      {kActionStopFoward, -8, -5},    {kActionStopFoward, -2, 0},    {kActionStopFoward, 2, 2},
      {kActionMoveBackwards, 8, 10},  {kActionStopBackwards, 2, 0},  {kActionStopBackwards, -2, -2},
  };
  // Right is negative x: 0-4 = -4. Left adds 3 and clamps: 9 becomes 10. StopMoveLeft steps 5 down
  // to 2.
  const MoveCase force_x[] = {
      {kActionMoveRight, 0, -4}, {kActionStopMoveRight, -1, 0}, {kActionMoveLeft, 9, 10},
      {kActionStopMoveLeft, 5, 2},
  };
  // Turning right lowers the yaw rate and clamps it (-8 becomes -10). Each stop only undoes its
  // own direction, so StopTurnLeft leaves -1 unchanged.
  const MoveCase yaw[] = {
      {kActionTurnRight, -8, -10}, {kActionStopTurnRight, -2, 0}, {kActionTurnLeft, 0, 4},
      {kActionStopTurnLeft, 1, 0}, {kActionStopTurnLeft, -1, -1},
  };
  ZyPhysicsBody body;
  ZyBodyTuning& tuning = body.EditTuning();
  tuning.movementLimits = tuning.rotationLimits = {10, 10, 10, -10, -10, -10};
  tuning.movementRates = tuning.rotationRates = {4, 4, 4, 3, 3, 3};
  for (const MoveCase& c : force_z) {
    body.constantForce.z = c.start;
    EXPECT_TRUE(ApplyMovementAction(body, c.action));
    EXPECT_FLOAT_EQ(body.constantForce.z, c.expected) << c.action << " from " << c.start;
  }
  for (const MoveCase& c : force_x) {
    body.constantForce.x = c.start;
    ApplyMovementAction(body, c.action);
    EXPECT_FLOAT_EQ(body.constantForce.x, c.expected) << c.action << " from " << c.start;
  }
  for (const MoveCase& c : yaw) {
    body.turnRates.y = c.start;
    ApplyMovementAction(body, c.action);
    EXPECT_FLOAT_EQ(body.turnRates.y, c.expected) << c.action << " from " << c.start;
  }
  // Actions that are not movement return false and change nothing that the test checks.
  EXPECT_FALSE(ApplyMovementAction(body, kActionJump));
  EXPECT_FALSE(ApplyMovementAction(body, kActionDoScript));
}

struct AddCase {
  const char16_t* args;
  int environment;
  std::vector<std::u16string> texts;
};

TEST_F(ControlTest, AddControlEventFormsByArgumentCount) {
  // Four arguments give no texts. A known environment name in fifth place sets the environment
  // (air 3, ground 1, water 2) and the texts follow it. With eight arguments and no environment
  // name, only the first text is kept. Eleven arguments fill all six texts.
  const AddCase cases[] = {
      {u"e,A,OnDown,DoScript", 0, {u"", u"", u"", u"", u"", u""}},
      {u"e,A,OnDown,DoScript,L", 0, {u"L", u"", u"", u"", u"", u""}},
      {u"e,A,OnDown,DoScript,ENTITY_IN_AIR,L", 3, {u"L", u"", u"", u"", u"", u""}},
      {u"e,A,OnDown,DoScript,ENTITY_ON_GROUND,L,T2", 1, {u"L", u"T2", u"", u"", u"", u""}},
      {u"e,A,OnDown,DoScript,L,T2,T3,T4", 0, {u"L", u"", u"", u"", u"", u""}},
      {u"e,A,OnDown,DoScript,ENTITY_IN_WATER,1,2,3,4,5,6", 2, {u"1", u"2", u"3", u"4", u"5", u"6"}},
  };
  for (const AddCase& c : cases) {
    Run(u"AddControlEvent(" + std::u16string(c.args) + u")");
    const std::vector<ControlEvent>* events = system->Bindings().Events(*Entity());
    ASSERT_NE(events, nullptr);
    // Each run binds the same key 'A' (65), the same trigger and the same action, so it replaces
    // the last event and the count stays at one.
    ASSERT_EQ(events->size(), 1u) << "same key, trigger and action replace";
    const ControlEvent& event = events->back();
    EXPECT_EQ(event.key, 65);
    EXPECT_EQ(event.trigger, kTriggerOnDown);
    EXPECT_EQ(event.action, kActionDoScript);
    EXPECT_EQ(event.environment, c.environment) << Utf16ToUtf8(c.args);
    EXPECT_EQ(std::vector<std::u16string>(event.texts.begin(), event.texts.end()), c.texts)
        << Utf16ToUtf8(c.args);
  }
}

TEST_F(ControlTest, ReplacingMovesTheEventToTheEndWithANewSerial) {
  Run(u"AddControlEvent(e,W,WhenDown,MoveFoward)");
  Run(u"AddControlEvent(e,W,WhenUp,StopFoward)");
  // This is the third add, so the replaced event gets serial 2 and moves behind StopFoward.
  Run(u"AddControlEvent(e,W,WhenDown,MoveFoward,Walk)");
  const std::vector<ControlEvent>& events = *system->Bindings().Events(*Entity());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].action, kActionStopFoward);
  EXPECT_EQ(events[1].action, kActionMoveFoward);
  EXPECT_EQ(events[1].texts[0], u"Walk");
  EXPECT_EQ(events[1].serial, 2);
}

TEST_F(ControlTest, AddControlEventFailuresAreLoggedAndAddNothing) {
  // A wrong count, an empty key and an unknown entity are each logged, and none of them adds an
  // event.
  Run(u"AddControlEvent(e,A,OnDown)");
  Run(u"AddControlEvent(e,,OnDown,DoScript)");
  Run(u"AddControlEvent(nobody,A,OnDown,DoScript)");
  EXPECT_TRUE(
      log.Contains(u"ProcessPendingCommands- AddControlEvent incorrect parameter count: 3"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands- AddControlEvent invalid key selected:"));
  EXPECT_TRUE(
      log.Contains(u"ProcessPendingCommands-CMD_AddControlEvent cannot find entity:nobody"));
  EXPECT_EQ(system->Bindings().Events(*Entity()), nullptr);
  // An unknown trigger and an unknown action in one call are both reported.
  Run(u"AddControlEvent(e,A,Sometimes,Dance)");
  EXPECT_TRUE(log.Contains(u"AddControlEvent unknown trigger:Sometimes"));
  EXPECT_TRUE(log.Contains(u"AddControlEvent unknown action:Dance"));
}

TEST_F(ControlTest, HeldWMovesForwardAndReleaseStops) {
  ZyBodyTuning& tuning = Entity()->body.EditTuning();
  tuning.movementLimits = {10, 10, 10, -10, -10, -10};
  tuning.movementRates = {4, 4, 4, 3, 3, 3};
  Run(u"AddControlEvent(e,W,WhenDown,MoveFoward)");
  Run(u"AddControlEvent(e,W,WhenUp,StopFoward)");
  Run(u"BindControlsToEntity(e)");
  // Held W goes -4, -8, and then -10 at the limit. The key is released before tick 3, so
  // StopFoward steps by 3: -7, -4, -1, and then 0, where it stays.
  const float expected[] = {-4, -8, -10, -7, -4, -1, 0, 0};
  Input().KeyDown('W');
  for (int tick = 0; tick < 8; ++tick) {
    if (tick == 3) Input().KeyUp('W');
    Tick();
    EXPECT_FLOAT_EQ(Entity()->body.constantForce.z, expected[tick]) << "tick " << tick;
  }
}

TEST_F(ControlTest, EnvironmentStateFiltersByGroundContact) {
  // Both events share key J and trigger. The environment decides which one runs: on the ground
  // only MoveUp applies, and in the air only the script runs and force y stays at 1.
  Run(u"AddControlEvent(e,J,WhenDown,DoScript,ENTITY_IN_AIR,Air,InAir)");
  Run(u"AddControlEvent(e,J,WhenDown,MoveUp,ENTITY_ON_GROUND,Ground)");
  Run(u"BindControlsToEntity(e)");
  ZyBodyTuning& tuning = Entity()->body.EditTuning();
  tuning.movementLimits = {10, 10, 10, -10, -10, -10};
  tuning.movementRates = {1, 1, 1, 1, 1, 1};
  Input().KeyDown('J');
  tuning.onGround = true;
  Tick();
  EXPECT_TRUE(posted.empty());
  EXPECT_FLOAT_EQ(Entity()->body.constantForce.y, 1);
  tuning.onGround = false;
  Tick();
  EXPECT_EQ(posted, (std::vector<std::u16string>{u"InAir"}));
  EXPECT_FLOAT_EQ(Entity()->body.constantForce.y, 1);
}

TEST_F(ControlTest, NothingIsEvaluatedWhileGameInputIsOff) {
  Run(u"AddControlEvent(e,K,WhenDown,DoScript,NONE,L,Fired)");
  Run(u"BindControlsToEntity(e)");
  Input().KeyDown('K');
  // While game input is off, a held key does nothing. It fires on the first tick after input is
  // turned on again.
  Input().SetGameInput(false);
  Tick();
  EXPECT_TRUE(posted.empty());
  Input().SetGameInput(true);
  Tick();
  EXPECT_EQ(posted.size(), 1u);
}

TEST_F(ControlTest, BindControlsToEntityTargets) {
  Run(u"CreateEntity(f)");
  Run(u"BindControlsToEntity(f)");
  // The target is stored as an int64 uid. A miss keeps it, and a call with no argument sets it to
  // -1.
  EXPECT_EQ(state.controlsTarget, int64_t(Entity(u"f")->Uid()));
  Run(u"BindControlsToEntity(nobody)");
  EXPECT_EQ(state.controlsTarget, int64_t(Entity(u"f")->Uid())) << "a miss keeps the target";
  EXPECT_TRUE(log.Contains(u"BindControlsToEntity cannot find entity:nobody"));
  Run(u"BindControlsToEntity()");
  EXPECT_EQ(state.controlsTarget, -1);
}

// An entity created after the controlled one was deleted may get its uid;
// it must not take the controls, nor the old events.
TEST_F(ControlTest, DeletingTheControlledEntityClearsTheTargetAtOnce) {
  // Deleting the entity clears the target at once. A new entity that reuses the uid starts with no
  // events, and a key press fires nothing.
  Run(u"CreateEntity(old)");
  const uint32_t uid = Entity(u"old")->Uid();
  Run(u"AddControlEvent(old,K,WhenDown,DoScript,NONE,L,Fired)");
  Run(u"BindControlsToEntity(old)");
  Run(u"DeleteEntity(old)");
  EXPECT_EQ(state.controlsTarget, -1);
  Run(u"CreateEntity(new)");
  ASSERT_EQ(Entity(u"new")->Uid(), uid);
  EXPECT_EQ(system->Bindings().Events(*Entity(u"new")), nullptr);
  Input().KeyDown('K');
  Tick();
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(state.controlsTarget, -1);
}

TEST_F(ControlTest, DeletingAnotherEntityKeepsTheTarget) {
  Run(u"CreateEntity(other)");
  Run(u"BindControlsToEntity(e)");
  Run(u"DeleteEntity(other)");
  // Deleting any other entity leaves the target alone.
  EXPECT_EQ(state.controlsTarget, int64_t(Entity()->Uid()));
}

TEST_F(ControlTest, ClearKeyMSLastInputClearsTheLatch) {
  // KeyDown sets the last-input latch, and the command resets it to -1.
  Input().KeyDown('Q');
  EXPECT_EQ(Input().LastInputKey(), 'Q');
  Run(u"ClearKeyMSLastInput()");
  EXPECT_EQ(Input().LastInputKey(), -1);
}

TEST_F(ControlTest, PlayAnimationWithoutAnAnimationSystemLogs) {
  // The texts are L, vis, set, Run, 0 and 0, so the animation name is texts[3]. With no animation
  // hook set, the press is logged.
  Run(u"AddControlEvent(e,P,OnDown,PlayAnimation,NONE,L,vis,set,Run,0,0)");
  Run(u"BindControlsToEntity(e)");
  Input().KeyDown('P');
  Tick();
  EXPECT_TRUE(log.Contains(u"PlayAnimation cannot find animation: Run Entity:e"));
  int played = 0;
  system->Hooks().playAnimation = [&played](ZyEntity&, const ControlEvent& event) {
    played += event.texts[3] == u"Run";
    return true;
  };
  // OnDown needs a release before it can fire again, so the hook runs exactly once.
  Input().KeyUp('P');
  Tick();
  Input().KeyDown('P');
  Tick();
  EXPECT_EQ(played, 1);
}

}  // namespace
}  // namespace zy
