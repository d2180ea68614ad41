// The biped's other collision objects: tandem rays, forward rays and
// spheres tested by ray only. Each records its test on the object and
// corrects the entity the way its kind says.
#pragma once

#include <cstdint>

#include "scene/entity/entity.hpp"
#include "sim/collision/collision_scene.hpp"

namespace zy {

// Two downward rays (default length 1), half the tandem distance ahead of
// and behind the node along the entity's forward axis (-Z); the entity
// rests on the higher hit, as on a stand ray.
void BipedTandemRays(CollisionScene& scene, ZyEntity& entity, ZyCollisionObject& object,
                     const Matrix4& node, uint32_t clock_ms);
// A ray of the object's length along the node's forward axis (-Z): a hit pushes
// the entity back until the ray's end rests on it.
void BipedForwardRay(CollisionScene& scene, ZyEntity& entity, ZyCollisionObject& object,
                     const Matrix4& node, uint32_t clock_ms);
// The node's path of this step, lengthened by the radius: a hit puts the
// node one radius before the hit, back along the path.
void BipedSphereRayOnly(CollisionScene& scene, ZyEntity& entity, ZyCollisionObject& object,
                        Point3 node, uint32_t clock_ms);

}  // namespace zy
