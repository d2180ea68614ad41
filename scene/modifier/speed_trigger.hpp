// The speed trigger: fires when the distance an entity moved over an
// interval enters [minimum, maximum]; once per entry, or at every check in
// range when it repeats. Evaluated by the physics step on its clock.
#pragma once

#include <cstdint>

#include "scene/modifier/modifier.hpp"

namespace zy {

// One evaluation at `clock_ms` with the entity at `position`; true: fire.
bool EvaluateSpeedTrigger(SpeedTriggerData& trigger, Point3 position, uint32_t clock_ms);

// FlagSpeedScriptModifier: the in-range flag, and the interval restarts.
void FlagSpeedTrigger(SpeedTriggerData& trigger, bool in_range, uint32_t clock_ms);

}  // namespace zy
