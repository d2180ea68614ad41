// Shared pieces of the physics command handlers.
#pragma once

#include <memory>
#include <string_view>

#include "scene/entity/entity.hpp"
#include "script/command_call.hpp"
#include "sim/physics_commands.hpp"

namespace zy {

using PhysicsContextPtr = std::shared_ptr<const PhysicsCommandContext>;
using PhysicsHandler = void (*)(const PhysicsCommandContext&, const CommandCall&);

// Each handler runs under the world lock (re-entrant): the start-up script
// runs outside the tick, while the physics thread steps.
void RegisterPhysicsHandlers(ZyCommandProcessor& commands, const PhysicsContextPtr& context,
                             std::initializer_list<std::pair<const char16_t*, PhysicsHandler>> list);

// The entity named by argument 0 after the count check; a miss logs
// "<missing>:<name>", by default "<command> cannot find entity:<name>".
ZyEntity* PhysicsEntity(const PhysicsCommandContext& context, const CommandCall& call,
                        int required, std::u16string_view missing = {});

void RegisterBodyCommands(ZyCommandProcessor& commands, const PhysicsContextPtr& context);
void RegisterWorldPhysicsCommands(ZyCommandProcessor& commands, const PhysicsContextPtr& context);

}  // namespace zy
