// Shared pieces of the collision command handlers.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "scene/entity/entity.hpp"
#include "script/command_call.hpp"
#include "sim/collision/collision_commands.hpp"

namespace zy {

using CollisionHandler = void (*)(const CollisionCommandContext&, const CommandCall&);

void RegisterCollisionHandlers(
    ZyCommandProcessor& commands, const CollisionCommandContext& context,
    std::initializer_list<std::pair<const char16_t*, CollisionHandler>> list);

// The arguments joined by spaces (the "Failed:" lines show them so).
std::u16string JoinedCollisionArgs(const CommandCall& call);

// A radius or length: finite and not negative, else one log line
// ("<command> refused a size that is not a finite positive number:").
std::optional<float> CollisionSizeArg(const CommandCall& call, int index);

// What an adding command asks for.
struct CollisionObjectRequest {
  std::u16string id;
  int32_t kind = kColSphere;
  std::u16string visual;
  std::u16string node;
  float size = 0.0f;
  float secondary = 0.0f;
  bool f1 = false;
  bool f2 = false;
  bool f3 = true;
};

// Finds the visual and the node and appends the object; false when either
// is missing (nothing is added).
bool AddCollisionObject(ZyEntity& entity, const CollisionObjectRequest& request);

void RegisterCollisionObjectCommands(ZyCommandProcessor& commands,
                                     const CollisionCommandContext& context);
void RegisterCollisionEventCommands(ZyCommandProcessor& commands,
                                    const CollisionCommandContext& context);
void RegisterCollisionSettingsCommands(ZyCommandProcessor& commands,
                                       const CollisionCommandContext& context);
void RegisterCollisionPackageCommands(ZyCommandProcessor& commands,
                                      const CollisionCommandContext& context);

}  // namespace zy
