// What the physics step runs for an entity's modifiers and animations:
// before its body is integrated, the speed triggers (entity and nodes);
// after, its animation managers, with its physics values.
#pragma once

#include <cstdint>

#include "scene/entity/entity.hpp"
#include "scene/modifier/modifier_effects.hpp"

namespace zy {

void RunSpeedTriggers(ZyEntity& entity, uint32_t clock_ms, const ModifierEffects& effects);
void UpdateAnimationManagers(ZyEntity& entity, uint32_t clock_ms);

}  // namespace zy
