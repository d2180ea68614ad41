// What the server command handler files share: registration into the
// server command set under the set's trust rule, the context's dynamic
// values, and reading an attribute address out of the arguments.
#pragma once

#include <string_view>

#include "script/dyn/dyn_value_system.hpp"
#include "server/attribute_tree.hpp"
#include "server/server_script_context.hpp"

namespace zy {

// Registers `handler` under a name of the set, trusted-only as the set's
// rule for its identifier says.
void RegisterServerCommand(ServerCommandTable& table, std::u16string_view name,
                           ServerHandler handler);

inline DynValueSystem& ServerValues(const ServerCall& call) { return call.Context().DynValues(); }

// Arguments first, first+1, first+2 as name, parent and middle; only the
// first `parts` of them are read.
inline AttributeAddress ServerAddress(const ServerCall& call, int first, int parts) {
  AttributeAddress at{.name = call.Arg(first)};
  if (parts > 1) at.parent = call.Arg(first + 1);
  if (parts > 2) at.middle = call.Arg(first + 2);
  return at;
}

// The groups of the server command set, each in its own file.
void RegisterAttributeCommands(ServerCommandTable& table);
void RegisterAttributeReadCommands(ServerCommandTable& table);
void RegisterBroadcastCommands(ServerCommandTable& table);
void RegisterTimedEventCommands(ServerCommandTable& table);
void RegisterCollectionCommands(ServerCommandTable& table);
void RegisterSvrDbSyncCommands(ServerCommandTable& table);

}  // namespace zy
