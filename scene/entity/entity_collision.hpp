// What DoProjectile and the physics step need to know of an entity's
// collision set-up. Ground contact, collision tests and their events belong
// to the collision layer, which reads and extends these records; until it
// runs, nothing here moves anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

struct ZyCollisionObject {
  std::u16string name;
  float size = 0.0f;
  std::u16string entityEventScript;
  std::u16string worldEventScript;
  int32_t repeatMode = 0;  // a collision-kind keyword value (REPEAT_NONE ...)
};

struct ZyEntityCollision {
  int32_t model = 0;       // a physics-model keyword value (PROJECTILE ...)
  uint32_t filterUid = 0;  // what this entity's shots ignore
  std::vector<ZyCollisionObject> objects;
};

}  // namespace zy
