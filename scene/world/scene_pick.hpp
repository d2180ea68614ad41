// Picking along a segment: the world octree first (the nearest triangle
// that faces the ray), then the entities of type 1 whose bound visuals'
// boxes, placed at the entity, the segment enters nearer than that hit.
// Used by the pick commands and by the projectiles' instant test. The
// caller holds the world gate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/matrix4.hpp"
#include "scene/records/box.hpp"

namespace zy {

class ZyEntityWorld;
class ZyWorldData;

struct ScenePick {
  static constexpr int kNothing = 0;
  static constexpr int kWorldObject = 1;
  static constexpr int kEntity = 2;

  int kind = kNothing;
  std::u16string name;  // the world object's or the entity's
  std::u16string part;  // an entity's visual that was hit
  Point3 point;
  Point3 normal;
  float distance = 0.0f;
};

struct PickOptions {
  // How far past the start the octree may report a hit (the segment end
  // still bounds the walk).
  std::optional<float> worldReach;
  // Entities are tested along the segment's direction this far from the
  // start, which may reach past its end.
  float entityReach = 9999999.0f;
  // Entities that never count (0: none): a shooter's filter, the projectile.
  uint32_t skipUid = 0;
  uint32_t selfUid = 0;
};

ScenePick PickAlongSegment(const ZyWorldData& world, const ZyEntityWorld* entities, Point3 start,
                           Point3 end, const PickOptions& options = {});

// Where the segment from `start` along unit `direction` first enters the box
// (t from 0 to `length`), or none. A start inside the box gives 0.
std::optional<float> SegmentEntersBox(Point3 start, Point3 direction, float length,
                                      const ZyBox& box);

}  // namespace zy
