// Shared pieces of the animation and modifier command handlers: the
// (entity or puid, visual, node) target every modifier command starts with,
// and keyword arguments of the modifier and force kinds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "scene/entity/entity_command_support.hpp"
#include "scene/modifier/modifier.hpp"
#include "script/interpreter/keyword_maps.hpp"

namespace zy {

struct NodeTarget {
  ZyEntity* entity = nullptr;
  ZyBoundVisual* bound = nullptr;  // null with the node: the entity itself
  ZyNode* node = nullptr;
};

// Arguments 0..2: entity (a puid when the command's name ends in "puid", any
// case), visual, node. Visual and node empty: the entity itself. Misses log
// "ProcessPendingCommands-CMD_<name>" and " cannot find entity:",
// " cannot find parent visual:" or " cannot find node link:".
std::optional<NodeTarget> FindNodeTarget(const EntityCommandContext& context,
                                         const CommandCall& call);
// The entity (or puid) of argument 0; logs `missing` and the text when none.
ZyEntity* EntityOrPuidArg(const EntityCommandContext& context, const CommandCall& call,
                          std::u16string_view missing);
bool NamesPuid(const CommandCall& call);

// The modifier list of the target (the entity's or the node's).
ModifierList& TargetModifiers(const NodeTarget& target);

// A keyword of the map or its number; nullopt when neither.
std::optional<int32_t> KeywordArg(const CommandCall& call, int index, KeywordMap map,
                                  std::u16string_view zero_name, int32_t count);

}  // namespace zy
