// Entity lookups for handlers, dynamic matrix writes and registration.
#include "scene/entity/entity_command_support.hpp"

#include <optional>

#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "script/command_processor.hpp"

namespace zy {

// Each handler is wrapped in a lambda that holds its own copy of the shared context pointer, so
// the context lives as long as any command registered here.
void RegisterEntityHandlers(ZyCommandProcessor& commands, const EntityContextPtr& context,
                            std::initializer_list<std::pair<const char16_t*, EntityHandler>> list) {
  for (const auto& entry : list) {
    const EntityHandler handler = entry.second;
    commands.RegisterHandler(entry.first, [context, handler](const CommandCall& call) {
      // The hold exists only when a gate is set, and it lasts for exactly one handler call: it is
      // taken before the handler runs and released when the lambda returns.
      std::optional<WorldGate::Hold> hold;
      if (context->gate) hold.emplace(*context->gate, WorldGate::Phase::kCommand);
      handler(*context, call);
    });
  }
}

ZyEntity* EntityArg(const EntityCommandContext& context, const CommandCall& call, int index,
                    std::u16string_view missing) {
  // A miss logs the argument text with the caller's message and returns null, so each handler only
  // has to stop on null.
  ZyEntity* entity = context.entities->FindByName(call.Arg(index));
  if (!entity) LogLinePair(missing, call.Arg(index));
  return entity;
}

ZyEntity* PuidEntityArg(const EntityCommandContext& context, const CommandCall& call, int index,
                        std::u16string_view bad, std::u16string_view missing) {
  // Text that is not a number and a number that no entity owns are logged with different messages,
  // so a script error can be told apart from a stale puid.
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(index));
  if (!puid) {
    LogLinePair(bad, call.Arg(index));
    return nullptr;
  }
  ZyEntity* entity = context.entities->FindByPuid(*puid);
  if (!entity) LogLinePair(missing, call.Arg(index));
  return entity;
}

// This returns false when no value has that name. Otherwise a MATRIX value is overwritten in place
// and any other type gets MatrixToText's text, with SetValue's result passed back.
bool SetDynMatrix(DynValueSystem& values, std::u16string_view name, const Matrix4& matrix) {
  DynValue* value = values.GetByName(name);
  if (!value) return false;
  if (value->type == DYN_MATRIX) {
    value->matrix = matrix;
    return true;
  }
  return values.SetValue(name, MatrixToText(matrix));
}

void RegisterEntityCommands(ZyCommandProcessor& commands, EntityCommandContext context) {
  // The context is moved once into a single const shared object, and every registration group
  // below shares that one copy.
  const auto shared = std::make_shared<const EntityCommandContext>(std::move(context));
  RegisterEntityCoreCommands(commands, shared);
  RegisterEntityVisualCommands(commands, shared);
  RegisterEntityPropertyCommands(commands, shared);
  RegisterProjectileCommands(commands, shared);
  RegisterModifierCommands(commands, shared);
  RegisterAnimationCommands(commands, shared);
}

DynValueSystem& CommandValues(const CommandCall& call) { return call.Processor().DynValues(); }

std::u16string CommandMessage(const CommandCall& call, std::u16string_view text) {
  // A call named "Foo" with text "bar" gives "Foo bar".
  return std::u16string(call.Name()) + u" " + std::u16string(text);
}

}  // namespace zy
