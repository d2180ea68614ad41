// The input system's parts and its tick.
#include "ui/input/input_system.hpp"

#include <utility>

#include "platform/pointer_control.hpp"
#include "render/gl/state_manager.hpp"
#include "ui/input/control_evaluation.hpp"

namespace zy {

// Members start in declaration order, so m_pointer is already set when the handler takes its raw
// pointer. The handler is given to the state manager here, and the destructor takes it back, so
// the manager keeps no stale pointer.
InputSystem::InputSystem(Clock& clock, std::unique_ptr<PointerControl> pointer,
                         ZyEntityWorld& entities, ZyStateManager& state)
    : m_pointer(std::move(pointer)),
      m_state(state),
      m_handler(clock, m_pointer.get(), state.ScreenWidth(), state.ScreenHeight()),
      m_bindings(entities, state.controlsTarget) {
  m_state.SetInput(&m_handler);
}

InputSystem::~InputSystem() { m_state.SetInput(nullptr); }

void InputSystem::Tick() {
  // Pointer deltas are updated before the bindings run.
  m_handler.UpdateDeltas();
  EvaluateControls(m_bindings, m_handler, m_hooks);
}

void InputSystem::RegisterCommands(ZyCommandProcessor& commands, InputCommandContext context) {
  // These three always overwrite whatever the caller put in the context.
  context.input = &m_handler;
  context.bindings = &m_bindings;
  context.state = &m_state;
  RegisterInputCommands(commands, std::move(context));
}

}  // namespace zy
