// Movement steps of the control actions. Slots of the six-value limits and
// rates: +x 0, +y 1, +z 2, -x 3, -y 4, -z 5.
#include "ui/input/control_actions.hpp"

#include <algorithm>
#include <string>

#include "platform/log.hpp"
#include "scene/entity/entity.hpp"
#include "scene/entity/physics_body.hpp"

namespace zy {
namespace {

// Index names for the six-value tuning arrays.
enum ControlSixSlot {
  kSixPosX = 0,
  kSixPosY = 1,
  kSixPosZ = 2,
  kSixNegX = 3,
  kSixNegY = 4,
  kSixNegZ = 5,
};

// value += step, not above `high`.
void ControlPushUp(float& value, float step, float high) { value = std::min(value + step, high); }
// value -= step, not below `low`.
void ControlPushDown(float& value, float step, float low) { value = std::max(value - step, low); }
// Toward zero by `step` without crossing it; nothing at zero or on the
// other side of `sign`.
void ControlEaseBack(float& value, float step, float sign) {
  // Worked: value 5, step 2, sign 1 gives 3, then 1, then 0, never -1. With sign 1 a value of -3
  // is left alone, so a stop action only undoes motion in its own direction.
  if (sign > 0 && value > 0) value = std::max(value - step, 0.0f);
  if (sign < 0 && value < 0) value = std::min(value + step, 0.0f);
}

bool ApplyForceAction(ZyPhysicsBody& body, int32_t action) {
  // Forward, right and down push the constant force negative, toward minus the positive slot's
  // limit; backwards, left and up push it positive, toward that limit. Every stop action eases
  // back at the negative slot's rate.
  const ZyBodyTuning& t = body.Tuning();
  const SixFloats& rate = t.movementRates;
  const SixFloats& limit = t.movementLimits;
  Vector3& f = body.constantForce;
  switch (action) {
    // Worked: with rate 2 and limit 5, repeated MoveFoward takes f.z from 0 to -2, -4, then -5.
    // StopFoward with a negative-slot rate of 3 then gives -2, then 0.
    case kActionMoveFoward: ControlPushDown(f.z, rate[kSixPosZ], -limit[kSixPosZ]); return true;
    case kActionStopFoward: ControlEaseBack(f.z, rate[kSixNegZ], -1); return true;
    case kActionMoveBackwards: ControlPushUp(f.z, rate[kSixPosZ], limit[kSixPosZ]); return true;
    case kActionStopBackwards: ControlEaseBack(f.z, rate[kSixNegZ], 1); return true;
    case kActionMoveRight: ControlPushDown(f.x, rate[kSixPosX], -limit[kSixPosX]); return true;
    case kActionStopMoveRight: ControlEaseBack(f.x, rate[kSixNegX], -1); return true;
    case kActionMoveLeft: ControlPushUp(f.x, rate[kSixPosX], limit[kSixPosX]); return true;
    case kActionStopMoveLeft: ControlEaseBack(f.x, rate[kSixNegX], 1); return true;
    case kActionMoveUp: ControlPushUp(f.y, rate[kSixPosY], limit[kSixPosY]); return true;
    case kActionStopMoveUp: ControlEaseBack(f.y, rate[kSixNegY], 1); return true;
    case kActionMoveDown: ControlPushDown(f.y, rate[kSixPosY], -limit[kSixPosY]); return true;
    case kActionStopMoveDown: ControlEaseBack(f.y, rate[kSixNegY], -1); return true;
    default: return false;
  }
}

bool ApplyTurnAction(ZyPhysicsBody& body, int32_t action) {
  // Turn right, roll right and pitch up push a turn rate down, with the negative slot's limit as
  // the floor, used as stored. Turn left, roll left and pitch down push it up to the positive
  // slot's limit. The stop actions again use the negative slot's rate.
  const ZyBodyTuning& t = body.Tuning();
  const SixFloats& rate = t.rotationRates;
  const SixFloats& limit = t.rotationLimits;
  Vector3& r = body.turnRates;  // x pitch, y yaw, z roll
  switch (action) {
    case kActionTurnRight: ControlPushDown(r.y, rate[kSixPosY], limit[kSixNegY]); return true;
    case kActionStopTurnRight: ControlEaseBack(r.y, rate[kSixNegY], -1); return true;
    case kActionTurnLeft: ControlPushUp(r.y, rate[kSixPosY], limit[kSixPosY]); return true;
    case kActionStopTurnLeft: ControlEaseBack(r.y, rate[kSixNegY], 1); return true;
    case kActionRollLeft: ControlPushUp(r.z, rate[kSixPosZ], limit[kSixPosZ]); return true;
    case kActionStopRollLeft: ControlEaseBack(r.z, rate[kSixNegZ], 1); return true;
    case kActionRollRight: ControlPushDown(r.z, rate[kSixPosZ], limit[kSixNegZ]); return true;
    case kActionStopRollRight: ControlEaseBack(r.z, rate[kSixNegZ], -1); return true;
    case kActionPitchUp: ControlPushDown(r.x, rate[kSixPosX], limit[kSixNegX]); return true;
    case kActionStopPitchUp: ControlEaseBack(r.x, rate[kSixNegX], -1); return true;
    case kActionPitchDown: ControlPushUp(r.x, rate[kSixPosX], limit[kSixPosX]); return true;
    case kActionStopPitchDown: ControlEaseBack(r.x, rate[kSixNegX], 1); return true;
    default: return false;
  }
}

}  // namespace

bool ApplyMovementAction(ZyPhysicsBody& body, int32_t action) {
  // Force actions are tried first; the turn switch only sees actions that the force switch
  // returned false for.
  return ApplyForceAction(body, action) || ApplyTurnAction(body, action);
}

void PerformControlAction(ZyEntity& entity, const ControlEvent& event,
                          const ControlActionHooks& hooks) {
  const int32_t action = event.pendingAction;
  // A movement action needs nothing more and never reaches the hooks.
  if (ApplyMovementAction(entity.body, action)) return;
  switch (action) {
    case kActionPlayAnimation:
      // An empty hook counts as a failure and is logged with the animation name from text 3.
      if (!hooks.playAnimation || !hooks.playAnimation(entity, event)) {
        LogLine(u"PlayAnimation cannot find animation: " + event.texts[3] + u" Entity:" +
                entity.Name());
      }
      break;
    case kActionOvrdAnimManager:
      if (hooks.overrideAnimManager) hooks.overrideAnimManager(entity, event);
      break;
    case kActionDoScript:
      // An empty script text is not posted.
      if (hooks.postScript && !event.texts[1].empty()) hooks.postScript(event.texts[1]);
      break;
    default:  // Jump, Fire and unknown actions do nothing
      break;
  }
}

}  // namespace zy
