// Registration and entity lookup of the physics handlers.
#include "sim/physics_command_support.hpp"

#include <string>

#include "platform/log.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "sim/physics_processor.hpp"

namespace zy {

// Each handler is wrapped so it runs while holding the world gate in the command phase; the hold
// is released when the wrapper returns. Every wrapper captures the shared context pointer, which
// keeps the context alive while any handler stays registered.
void RegisterPhysicsHandlers(ZyCommandProcessor& commands, const PhysicsContextPtr& context,
                             std::initializer_list<std::pair<const char16_t*, PhysicsHandler>> list) {
  for (const auto& entry : list) {
    const PhysicsHandler handler = entry.second;
    commands.RegisterHandler(entry.first, [context, handler](const CommandCall& call) {
      const WorldGate::Hold hold = context->processor->Gate().Enter(WorldGate::Phase::kCommand);
      handler(*context, call);
    });
  }
}

// Returns null when too few arguments are given or the entity is missing. With an empty `missing`,
// the logged message is the command name followed by "cannot find entity".
ZyEntity* PhysicsEntity(const PhysicsCommandContext& context, const CommandCall& call,
                        int required, std::u16string_view missing) {
  if (!call.RequireArgs(required)) return nullptr;
  ZyEntity* entity = context.processor->Entities().FindByName(call.Arg(0));
  if (entity) return entity;
  if (missing.empty()) {
    LogLinePair(std::u16string(call.Name()) + u" cannot find entity", call.Arg(0));
  } else {
    LogLinePair(missing, call.Arg(0));
  }
  return nullptr;
}

void RegisterPhysicsCommands(ZyCommandProcessor& commands, PhysicsCommandContext context) {
  // The context is moved into one shared const object handed to both registration groups, so every
  // physics handler sees the same context.
  const auto shared = std::make_shared<const PhysicsCommandContext>(std::move(context));
  RegisterBodyCommands(commands, shared);
  RegisterWorldPhysicsCommands(commands, shared);
}

}  // namespace zy
