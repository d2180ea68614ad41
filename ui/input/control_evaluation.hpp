// Once per tick, after the pointer deltas: the controls target's events
// against the key table (only while game input is on).
#pragma once

#include "ui/input/control_actions.hpp"

namespace zy {

class ControlBindings;
class InputHandler;

void EvaluateControls(ControlBindings& bindings, const InputHandler& input,
                      const ControlActionHooks& hooks);

}  // namespace zy
