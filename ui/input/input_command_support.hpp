// Shared pieces of the input command handlers.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

#include "script/command_call.hpp"
#include "ui/input/input_commands.hpp"

namespace zy {

struct InputVector;

using InputContextPtr = std::shared_ptr<const InputCommandContext>;
using InputHandlerFn = void (*)(const InputCommandContext&, const CommandCall&);

// Each handler runs under the world lock when the context has one.
void RegisterInputHandlers(ZyCommandProcessor& commands, const InputContextPtr& context,
                           std::initializer_list<std::pair<const char16_t*, InputHandlerFn>> list);

// Sets a vector value (type 6); a missing value logs
// "<command> m_dynValueSystem.GetValue cannot find id:<name>", one of
// another type is left as it is.
void SetInputVectorValue(const CommandCall& call, std::u16string_view name,
                         const InputVector& value);
// The menu visual's text list; a missing visual or one of another kind logs
// "<prefix> cannot find menu visual:<id>" or "<prefix> trying to write in a
// invalid type:<kind>". nullptr then.
ControlListView* FindControlList(const InputCommandContext& context, std::u16string_view prefix,
                                 std::u16string_view id);

void RegisterControlCommands(ZyCommandProcessor& commands, const InputContextPtr& context);
void RegisterControlListCommands(ZyCommandProcessor& commands, const InputContextPtr& context);
void RegisterPointerCommands(ZyCommandProcessor& commands, const InputContextPtr& context);

}  // namespace zy
