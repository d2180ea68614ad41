// The sphere and biped procedures and the pieces every procedure shares.
#include <algorithm>

#include "sim/collision/biped_probes.hpp"
#include "sim/collision/collision_procedures.hpp"

namespace zy {

// Moves the entity by the correction. With adjustsMotion set, the previous position is also
// shifted along the correction's direction onto the corrected position, which removes the step's
// motion along that direction. Example: correction (0,2,0), corrected y 5, previous y 3: previous
// y becomes 5, so no vertical motion remains.
void ApplyCollisionCorrection(ZyEntity& entity, const ZyCollisionObject& object,
                              Vector3 correction) {
  if (object.dropsVertical) correction.y = 0.0f;
  // Because y is zeroed first, a purely vertical correction on a dropsVertical object becomes zero
  // and moves nothing. Non-finite corrections are also ignored.
  if (IsZero(correction) || !IsFinite(correction)) return;
  const Point3 corrected = entity.Position() + correction;
  SetMatrixPosition(entity.Matrix(), corrected);
  if (!object.adjustsMotion) return;
  const Vector3 normal = Normalized(correction);
  ZyPhysicsBody& body = entity.body;
  body.previousPosition += normal * Dot(corrected - body.previousPosition, normal);
}

// Sets onGround and stamps the contact time. Procedures clear onGround at their start, so the flag
// reflects only this step's contacts.
void MarkGroundContact(ZyEntity& entity, uint32_t clock_ms) {
  entity.body.EditTuning().onGround = true;
  entity.body.lastGroundContactMs = clock_ms;
}

// How far the entity fell this step, never negative. Previous y 10 and current y 8.5 give 1.5; a
// rise gives 0.
float StepDrop(const ZyEntity& entity) {
  return std::max(0.0f, entity.body.previousPosition.y - entity.Position().y);
}

// Records the tested segment and the hit flag. On a miss, hitPoint and hitNormal keep their
// earlier values.
void RecordRayTest(ZyCollisionObject& object, Point3 start, Point3 end,
                   const std::optional<OctRayHit>& hit) {
  object.testStart = start;
  object.testEnd = end;
  object.hit = hit ? 1 : 0;
  if (!hit) return;
  object.hitPoint = hit->point;
  object.hitNormal = hit->normal;
}

// The entity's collision size swept from where the step started.
void RunSphereCollision(CollisionScene& scene, ZyEntity& entity) {
  const float radius = entity.collision.size;
  // The negated comparison also rejects a NaN size.
  if (!(radius > 0.0f)) return;
  const std::optional<OctPushOut> push =
      scene.SpherePushOut(entity.body.previousPosition, entity.Position(), radius);
  // Only the current position is replaced; the previous position is left as it was.
  if (push) SetMatrixPosition(entity.Matrix(), push->position);
}

namespace {

// A stand ray hangs `size` below its node: a floor above its end lifts the
// entity by the difference.
void BipedStandRay(CollisionScene& scene, ZyEntity& entity, ZyCollisionObject& object,
                   Point3 node, uint32_t clock_ms) {
  // The start is raised by the step's fall so a floor crossed during the fall is still found.
  const Point3 start = node + Vector3{0.0f, StepDrop(entity), 0.0f};
  const Point3 end = node - Vector3{0.0f, object.size, 0.0f};
  const std::optional<OctRayHit> hit = scene.RayCast(start, end);
  RecordRayTest(object, start, end, hit);
  if (!hit) return;
  // Depth is how far the hit lies above the ray's lower end. Node y 1, size 1, hit at y 0.5 gives
  // depth 0.5, lifting the entity by 0.5. A hit exactly at the end gives 0, which still counts as
  // ground contact.
  const float depth = hit->point.y + object.size - node.y;
  if (depth > 0.0f) ApplyCollisionCorrection(entity, object, {0.0f, depth, 0.0f});
  if (object.groundContact) MarkGroundContact(entity, clock_ms);
}

void BipedSphere(CollisionScene& scene, ZyEntity& entity, ZyCollisionObject& object, Point3 node,
                 uint32_t clock_ms) {
  // The node's start-of-step position: the entity's whole step displacement subtracted from the
  // node.
  const Point3 before = node - (entity.Position() - entity.body.previousPosition);
  const std::optional<OctPushOut> push = scene.SpherePushOut(before, node, object.size);
  object.testStart = before;
  object.testEnd = node;
  object.hit = push ? 1 : 0;
  if (!push) return;
  object.hitPoint = push->position;
  // The stored normal is the push direction, not a triangle normal.
  object.hitNormal = Normalized(push->correction);
  ApplyCollisionCorrection(entity, object, push->correction);
  if (object.groundContact) MarkGroundContact(entity, clock_ms);
}

}  // namespace

void RunBipedCollision(CollisionScene& scene, ZyEntity& entity, uint32_t clock_ms) {
  // Cleared first so only contacts found in this step set it.
  entity.body.EditTuning().onGround = false;
  for (ZyCollisionObject& object : entity.collision.objects) {
    const std::optional<Matrix4> node = CollisionScene::NodeMatrix(entity, object);
    // An object without a usable node reports no hit and is skipped.
    if (!node) {
      object.hit = 0;
      continue;
    }
    switch (object.kind) {
      // Stand rays and spheres use only the node position; tandem and forward rays receive the
      // whole node matrix. Unknown kinds do nothing.
      case kColStandRay: BipedStandRay(scene, entity, object, MatrixPosition(*node), clock_ms); break;
      case kColSphere: BipedSphere(scene, entity, object, MatrixPosition(*node), clock_ms); break;
      case kColTandem: BipedTandemRays(scene, entity, object, *node, clock_ms); break;
      case kColRay: BipedForwardRay(scene, entity, object, *node, clock_ms); break;
      case kColSphereRayOnly:
        BipedSphereRayOnly(scene, entity, object, MatrixPosition(*node), clock_ms);
        break;
      default: break;
    }
  }
}

}  // namespace zy
