// The collision-detect test of the modifiers: a sphere at a node, moved
// from its previous position, against the world objects of the octree; on
// contact the modifier's script gets "$objectID" (the world object's
// identifier), "$cType" (the contact kind, 2 for the world) and "$cPosX",
// "$cPosY", "$cPosZ" (where the sphere was pushed to).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/collision/collision_scene.hpp"

namespace zy {

struct WorldTouch {
  int32_t objectId = 0;
  Point3 position;
};

std::optional<WorldTouch> DetectWorldTouch(const CollisionScene& scene, Point3 previous,
                                           Point3 position, float radius);

// The script with the placeholders of the contact filled in.
std::u16string CollisionDetectScript(std::u16string_view script, const WorldTouch& touch);

}  // namespace zy
