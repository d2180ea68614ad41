// The per-step collision procedures, one per collision type that has one.
// Each runs after the entity's body was integrated, corrects the entity's
// transform and sets its body's on-ground flag.
#pragma once

#include <cstdint>

#include "scene/entity/entity.hpp"
#include "sim/collision/collision_scene.hpp"

namespace zy {

// Collision types (physics-model keyword values) with a procedure.
enum CollisionType : int32_t {
  kColTypeSphere = 1,
  kColTypeBiped = 2,
  kColType4Point = 7,
  kColType4LegSimple = 12,
  kColTypeProjectile = 13,
};

void RunSphereCollision(CollisionScene& scene, ZyEntity& entity);
void RunBipedCollision(CollisionScene& scene, ZyEntity& entity, uint32_t clock_ms);
void RunWheelCollision(CollisionScene& scene, ZyEntity& entity, uint32_t clock_ms);
void RunLegCollision(CollisionScene& scene, ZyEntity& entity, uint32_t clock_ms);
void RunProjectileCollision(CollisionScene& scene, ZyEntity& entity, uint32_t clock_ms);

// Shared by the procedures.
// Moves the entity by `correction` (its vertical part dropped for f2); with
// f1 the motion along the correction is taken away as well, so the next
// step does not carry the entity back into (or off) what it touched.
void ApplyCollisionCorrection(ZyEntity& entity, const ZyCollisionObject& object,
                              Vector3 correction);
void MarkGroundContact(ZyEntity& entity, uint32_t clock_ms);
// How far the entity fell in this step (0 when it rose): downward rays start
// that much higher so a fast fall cannot carry a ray start through a floor.
float StepDrop(const ZyEntity& entity);
// Records a ray test on the object.
void RecordRayTest(ZyCollisionObject& object, Point3 start, Point3 end,
                   const std::optional<OctRayHit>& hit);

}  // namespace zy
