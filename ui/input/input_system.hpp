// InputSystem: the input handler, the control bindings and their hooks, as
// the engine holds them. The state manager keeps the controls target and a
// pointer to the handler for the menus; destroy the system before the
// state manager and the entity database.
#pragma once

#include <memory>

#include "ui/input/control_actions.hpp"
#include "ui/input/control_bindings.hpp"
#include "ui/input/input_commands.hpp"
#include "ui/input/input_handler.hpp"

namespace zy {

class Clock;
class PointerControl;
class ZyEntityWorld;
class ZyStateManager;

class InputSystem {
 public:
  // `pointer` may be null (no system pointer, as in tests).
  InputSystem(Clock& clock, std::unique_ptr<PointerControl> pointer, ZyEntityWorld& entities,
              ZyStateManager& state);
  virtual ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  InputHandler& Handler() { return m_handler; }
  ControlBindings& Bindings() { return m_bindings; }
  ControlActionHooks& Hooks() { return m_hooks; }

  // Once per tick, after the pending commands: deltas, then the bindings.
  void Tick();
  // The input commands; `context` brings the world lock and the menu
  // lookups, the rest is filled here.
  void RegisterCommands(ZyCommandProcessor& commands, InputCommandContext context);

 private:
  std::unique_ptr<PointerControl> m_pointer;
  ZyStateManager& m_state;
  InputHandler m_handler;
  ControlBindings m_bindings;
  ControlActionHooks m_hooks;
};

}  // namespace zy
