// Collision type to procedure.
#include "sim/collision/collision_step.hpp"

#include "sim/collision/collision_detect_step.hpp"
#include "sim/collision/collision_procedures.hpp"

namespace zy {

// The scene holds references to both worlds, so they must outlive this step. The post callback is
// moved into the scene.
CollisionStep::CollisionStep(ZyEntityWorld& entities, ZyWorldData& world,
                             CollisionScene::PostScript post)
    : m_scene(entities, world, std::move(post)) {}

// Runs the entity's detect modifiers against the same scene the after-integration procedures use.
void CollisionStep::DetectNodes(ZyEntity& entity) { RunCollisionDetectModifiers(m_scene, entity); }

// Types without a procedure (NONE, CHICKEN, BOX, NETWORK ...) do nothing.
void CollisionStep::AfterIntegrate(ZyEntity& entity, uint32_t clock_ms) {
  // Begin must come first so the procedure's world queries use this entity's testsWorld flag
  // rather than the previous entity's. The sphere procedure takes no clock because it never marks
  // ground contact.
  m_scene.Begin(entity);
  switch (entity.collision.model) {
    case kColTypeSphere: RunSphereCollision(m_scene, entity); break;
    case kColTypeBiped: RunBipedCollision(m_scene, entity, clock_ms); break;
    case kColType4Point: RunWheelCollision(m_scene, entity, clock_ms); break;
    case kColType4LegSimple: RunLegCollision(m_scene, entity, clock_ms); break;
    case kColTypeProjectile: RunProjectileCollision(m_scene, entity, clock_ms); break;
    default: break;
  }
}

}  // namespace zy
