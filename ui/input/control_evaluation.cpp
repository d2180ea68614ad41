// Triggers, environment filter and actions of the control events.
#include "ui/input/control_evaluation.hpp"

#include <vector>

#include "scene/entity/entity.hpp"
#include "ui/input/control_bindings.hpp"
#include "ui/input/input_handler.hpp"

namespace zy {
namespace {

// Only the on-ground and in-air environments test the body; none, in water and any other value
// always pass, so such events fire wherever the entity is.
bool EnvironmentAllows(const ZyEntity& entity, int32_t environment) {
  if (environment == kEnvironmentOnGround) return entity.body.Tuning().onGround;
  if (environment == kEnvironmentInAir) return !entity.body.Tuning().onGround;
  return true;
}

// The no-change trigger and unknown values never fire; on-down and on-release compare with the
// state saved at the end of the previous evaluation.
bool TriggerFires(int32_t trigger, uint8_t previous, uint8_t now) {
  switch (trigger) {
    case kTriggerOnDown: return !previous && now;
    case kTriggerOnRelease: return previous && !now;
    case kTriggerWhenDown: return now != 0;
    case kTriggerWhenUp: return now == 0;
    default: return false;
  }
}

}  // namespace

void EvaluateControls(ControlBindings& bindings, const InputHandler& input,
                      const ControlActionHooks& hooks) {
  // With no target or with game input off, nothing runs and no previous state is saved, so a key
  // pressed while typing and still held when game input returns fires on-down then.
  if (bindings.Target() < 0 || !input.GameInputOn()) return;
  ZyEntity* entity = bindings.TargetEntity();
  if (!entity) return;
  std::vector<ControlEvent>* events = bindings.Events(*entity);
  if (!events) return;
  // By index: an action never adds events, but the list is re-read each time.
  for (size_t i = 0; i < events->size(); ++i) {
    ControlEvent& event = (*events)[i];
    if (!EnvironmentAllows(*entity, event.environment)) continue;
    // Events skipped by the environment filter keep their old pending action; only tested events
    // are reset.
    event.pendingAction = 0;
    if (TriggerFires(event.trigger, event.previousState, input.KeyState(event.key))) {
      event.pendingAction = event.action;
      PerformControlAction(*entity, event, hooks);
    }
  }
  // Saved for every event, filtered ones too, so a key pressed in the air and held on landing does
  // not fire on-down.
  for (ControlEvent& event : *events) event.previousState = input.KeyState(event.key);
}

}  // namespace zy
