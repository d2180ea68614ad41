// The input and control-binding commands (BindControlsToEntity,
// AddControlEvent, LockMouse, MouseStateToDyn, FactorMouseToEdge ...): thin
// handlers over the input handler and the control bindings.
#pragma once

#include "ui/input/control_list_view.hpp"

namespace zy {

class ControlBindings;
class InputHandler;
class WorldGate;
class ZyCommandProcessor;
class ZyStateManager;

struct InputCommandContext {
  InputHandler* input = nullptr;
  ControlBindings* bindings = nullptr;
  ZyStateManager* state = nullptr;
  WorldGate* gate = nullptr;       // the binding handlers run under it; may be null
  ControlListFinder findList;      // empty: no menu visuals
  InputChannelBinder bindChannel;  // empty: no menu visuals
};

void RegisterInputCommands(ZyCommandProcessor& commands, InputCommandContext context);

}  // namespace zy
