// The entity commands (CreateEntity, BindVisual, DoProjectile ...): thin
// handlers over the entity database. The engine hands in what they need
// from above the scene layer: clocks, the camera and the projectile ray test.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/matrix4.hpp"
#include "scene/world_gate.hpp"

namespace zy {

class ZyCommandProcessor;
class ZyEntityWorld;
class ZyVisualDB;

// What an instant projectile test hit: kind 1 a world object, 2 an entity.
struct ProjectileHit {
  std::u16string name;
  int kind = 0;
};
// Casts from `from` to `to` against the world, then against the entities
// within `entity_reach`, skipping the one with the filter uid and the
// projectile itself (`self_uid`).
using ProjectileRayCast = std::function<std::optional<ProjectileHit>(
    const Point3& from, const Point3& to, uint32_t filter_uid, uint32_t self_uid,
    float entity_reach)>;

struct EntityCommandContext {
  ZyEntityWorld* entities = nullptr;
  ZyVisualDB* visuals = nullptr;
  std::function<uint32_t()> frameTimeMs;  // start of the current frame
  std::function<uint32_t()> nowMs;        // creation stamps
  std::function<Matrix4()> camera;        // the camera's world transform
  ProjectileRayCast rayCast;              // empty: a test hits nothing
  // AddSoundModifier's check that the sound loads; empty: taken as loaded.
  std::function<bool(std::u16string_view)> loadSound;
  // Taken around every handler: the start-up script runs outside the
  // tick, while the physics thread steps the entities. None in unit tests.
  WorldGate* gate = nullptr;
};

void RegisterEntityCommands(ZyCommandProcessor& commands, EntityCommandContext context);

}  // namespace zy
