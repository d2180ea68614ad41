// Registration and shared lookups of the input commands.
#include "ui/input/input_command_support.hpp"

#include <string>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"
#include "ui/input/input_handler.hpp"

namespace zy {

// Each lambda holds its own copy of the shared context, which keeps the context alive for as long
// as the processor keeps the handler.
void RegisterInputHandlers(ZyCommandProcessor& commands, const InputContextPtr& context,
                           std::initializer_list<std::pair<const char16_t*, InputHandlerFn>> list) {
  for (const auto& entry : list) {
    const InputHandlerFn handler = entry.second;
    commands.RegisterHandler(entry.first, [context, handler](const CommandCall& call) {
      if (!context->gate) return handler(*context, call);
      // The hold lives until the handler returns, so the whole command runs in the command phase.
      const WorldGate::Hold hold = context->gate->Enter(WorldGate::Phase::kCommand);
      handler(*context, call);
    });
  }
}

void SetInputVectorValue(const CommandCall& call, std::u16string_view name,
                         const InputVector& value) {
  DynValue* target = call.Processor().DynValues().GetByName(name);
  if (!target) {
    LogLinePair(std::u16string(call.Name()) + u" m_dynValueSystem.GetValue cannot find id", name);
    return;
  }
  // A value of another type is left as it is, without a log.
  if (target->type != DYN_VECTOR) return;
  target->vector = DynVector{value.x, value.y, value.z};
}

ControlListView* FindControlList(const InputCommandContext& context, std::u16string_view prefix,
                                 std::u16string_view id) {
  // An empty finder counts as "not found".
  const ControlListLookup found = context.findList ? context.findList(id) : ControlListLookup{};
  if (!found.found) {
    LogLinePair(std::u16string(prefix) + u" cannot find menu visual", id);
  } else if (!found.list) {
    LogLinePair(std::u16string(prefix) + u" trying to write in a invalid type",
                FormatInt(found.kind));
  }
  // A visual of another kind also gives nullptr, after its log.
  return found.found ? found.list : nullptr;
}

void RegisterInputCommands(ZyCommandProcessor& commands, InputCommandContext context) {
  // One context, moved in, shared by every input handler.
  const auto shared = std::make_shared<const InputCommandContext>(std::move(context));
  RegisterControlCommands(commands, shared);
  RegisterControlListCommands(commands, shared);
  RegisterPointerCommands(commands, shared);
}

}  // namespace zy
