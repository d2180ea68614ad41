// The COLLISION_DETECT modifiers of an entity's nodes on the physics step:
// each node's sphere, moved from where it was at the previous step to where
// the node is now, is tested against the world objects; a touch queues the
// modifier's script with the contact's placeholders filled in.
#pragma once

#include "scene/entity/entity.hpp"
#include "sim/collision/collision_scene.hpp"

namespace zy {

void RunCollisionDetectModifiers(CollisionScene& scene, ZyEntity& entity);

}  // namespace zy
