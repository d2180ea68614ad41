// What a fired control event does to its entity: the movement actions
// push the body's constant force and turn rates toward their limits and
// the stop actions bring them back to zero; the animation actions go
// through hooks the animation system fills, and DoScript queues its text.
#pragma once

#include <functional>
#include <string_view>

#include "ui/input/control_event.hpp"

namespace zy {

class ZyEntity;
struct ZyPhysicsBody;

// Reached by PlayAnimation and OvrdAnimManager. Empty hooks do nothing.
struct ControlActionHooks {
  // False when the animation cannot be played (the caller logs it).
  std::function<bool(ZyEntity&, const ControlEvent&)> playAnimation;
  std::function<void(ZyEntity&, const ControlEvent&)> overrideAnimManager;
  std::function<void(std::u16string_view)> postScript;
};

// The movement actions (MoveFoward ... StopPitchDown); false for another action.
bool ApplyMovementAction(ZyPhysicsBody& body, int32_t action);
// Every action, on the entity.
void PerformControlAction(ZyEntity& entity, const ControlEvent& event,
                          const ControlActionHooks& hooks);

}  // namespace zy
