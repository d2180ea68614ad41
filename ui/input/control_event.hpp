// ControlEvent: one key binding of an entity, and the keyword values of its
// trigger, action and environment state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zy {

enum ControlTrigger : int32_t {
  kTriggerNoChange = 0,
  kTriggerOnDown = 1,
  kTriggerOnRelease = 2,
  kTriggerWhenDown = 3,
  kTriggerWhenUp = 4,
};

enum ControlAction : int32_t {
  kActionMoveFoward = 1,
  kActionStopFoward,
  kActionMoveBackwards,
  kActionStopBackwards,
  kActionMoveRight,
  kActionStopMoveRight,
  kActionMoveLeft,
  kActionStopMoveLeft,
  kActionTurnRight,
  kActionStopTurnRight,
  kActionTurnLeft,
  kActionStopTurnLeft,
  kActionJump,
  kActionFire,
  kActionMoveUp,
  kActionStopMoveUp,
  kActionMoveDown,
  kActionStopMoveDown,
  kActionRollLeft,
  kActionStopRollLeft,
  kActionRollRight,
  kActionStopRollRight,
  kActionPitchUp,
  kActionStopPitchUp,
  kActionPitchDown,
  kActionStopPitchDown,
  kActionPlayAnimation,
  kActionOvrdAnimManager,
  kActionDoScript,
};

enum ControlEnvironment : int32_t {
  kEnvironmentNone = 0,
  kEnvironmentOnGround = 1,
  kEnvironmentInWater = 2,
  kEnvironmentInAir = 3,
};

struct ControlEvent {
  int32_t key = 0;              // negative: no key assigned
  uint8_t previousState = 0;    // the key at the end of the last evaluation
  int32_t trigger = kTriggerNoChange;
  int32_t pendingAction = 0;
  int32_t serial = 0;
  int32_t action = 0;
  int32_t environment = kEnvironmentNone;
  // Text 1 is the display label; texts 2 to 6 the action's parameters.
  std::array<std::u16string, 6> texts;
};

}  // namespace zy
