// Shared pieces of the entity command handlers: entity lookups that log
// the command's message on a miss, and writing matrices into dynamic values.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "scene/entity/entity_commands.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_call.hpp"
#include "script/dyn/dyn_value_system.hpp"

namespace zy {

using EntityContextPtr = std::shared_ptr<const EntityCommandContext>;
using EntityHandler = void (*)(const EntityCommandContext&, const CommandCall&);

// Registers each (name, handler) pair with the shared context.
void RegisterEntityHandlers(ZyCommandProcessor& commands, const EntityContextPtr& context,
                            std::initializer_list<std::pair<const char16_t*, EntityHandler>> list);

// The entity named by argument `index`; logs "<missing>:<name>" when none.
ZyEntity* EntityArg(const EntityCommandContext& context, const CommandCall& call, int index,
                    std::u16string_view missing);
// The entity whose puid is argument `index`; logs "<bad>:<text>" when the
// text is not an unsigned number and "<missing>:<text>" when no entity has it.
ZyEntity* PuidEntityArg(const EntityCommandContext& context, const CommandCall& call, int index,
                        std::u16string_view bad, std::u16string_view missing);

// The dynamic values of the interpreter running the command.
DynValueSystem& CommandValues(const CommandCall& call);
// "<command name> <text>", the form of the commands' own log lines.
std::u16string CommandMessage(const CommandCall& call, std::u16string_view text);

// A MATRIX value takes the matrix; any other type its matrix text.
bool SetDynMatrix(DynValueSystem& values, std::u16string_view name, const Matrix4& matrix);

void RegisterEntityCoreCommands(ZyCommandProcessor& commands, const EntityContextPtr& context);
void RegisterEntityVisualCommands(ZyCommandProcessor& commands, const EntityContextPtr& context);
void RegisterEntityPropertyCommands(ZyCommandProcessor& commands, const EntityContextPtr& context);
void RegisterProjectileCommands(ZyCommandProcessor& commands, const EntityContextPtr& context);
// scene/modifier/modifier_commands.cpp, scene/animation/animation_commands.cpp
void RegisterModifierCommands(ZyCommandProcessor& commands, const EntityContextPtr& context);
void RegisterAnimationCommands(ZyCommandProcessor& commands, const EntityContextPtr& context);

}  // namespace zy
