// Tandem rays, forward rays and ray-only spheres of the biped procedure.
#include "sim/collision/biped_probes.hpp"

#include <optional>

#include "base/rotation.hpp"
#include "sim/collision/collision_procedures.hpp"

namespace zy {
namespace {

constexpr float kTandemRayLength = 1.0f;  // as a stand ray without a length
constexpr Vector3 kForwardAxis{0.0f, 0.0f, -1.0f};  // as in matrix texts

// A downward ray from `foot` lifted by the step's drop; the lift that puts
// the ray's end on the hit, if any.
std::optional<float> TandemFootLift(CollisionScene& scene, const ZyEntity& entity, Point3 foot,
                                    float length, Point3& hit_point, Vector3& hit_normal) {
  // The start is raised by the step's drop so that ground a little above the foot is still hit;
  // the end lies `length` below the foot.
  const Point3 start = foot + Vector3{0.0f, StepDrop(entity), 0.0f};
  const Point3 end = foot - Vector3{0.0f, length, 0.0f};
  const std::optional<OctRayHit> hit = scene.RayCast(start, end);
  if (!hit) return std::nullopt;
  hit_point = hit->point;
  hit_normal = hit->normal;
  // With the foot at y 0, a length of 1 and a hit at y -0.4, the lift is 0.6.
  return hit->point.y + length - foot.y;
}

}  // namespace

void BipedTandemRays(CollisionScene& scene, ZyEntity& entity, ZyCollisionObject& object,
                     const Matrix4& node, uint32_t clock_ms) {
  // A size of 0 or less uses the default length.
  const float length = object.size > 0.0f ? object.size : kTandemRayLength;
  // A tandem distance of 2 places the two feet 1 unit ahead of and 1 unit behind the node.
  const Vector3 half = RotateDirection(entity.Matrix(), kForwardAxis) *
                       (object.secondaryLength * 0.5f);
  const Point3 centre = MatrixPosition(node);
  const Point3 feet[2] = {centre + half, centre - half};
  std::optional<float> lift;
  object.hit = 0;
  for (const Point3& foot : feet) {
    Point3 point;
    Vector3 normal;
    const std::optional<float> foot_lift = TandemFootLift(scene, entity, foot, length, point, normal);
    // A foot without a hit is skipped; among hits the larger lift, that is the higher ground, wins
    // and supplies the recorded hit point and normal.
    if (!foot_lift || (lift && *foot_lift <= *lift)) continue;
    lift = foot_lift;
    object.hit = 1;
    object.hitPoint = point;
    object.hitNormal = normal;
  }
  // The test points record the two feet, not the rays themselves.
  object.testStart = feet[0];
  object.testEnd = feet[1];
  if (!lift) return;
  // Only a positive lift moves the entity; ground lower than the ray's end still marks ground
  // contact but never pulls the entity down.
  if (*lift > 0.0f) ApplyCollisionCorrection(entity, object, {0.0f, *lift, 0.0f});
  if (object.groundContact) MarkGroundContact(entity, clock_ms);
}

void BipedForwardRay(CollisionScene& scene, ZyEntity& entity, ZyCollisionObject& object,
                     const Matrix4& node, uint32_t clock_ms) {
  // The direction is normalized so the ray is `size` world units long even on a scaled node.
  const Vector3 along = Normalized(RotateDirection(node, kForwardAxis));
  const Point3 start = MatrixPosition(node);
  const Point3 end = start + along * object.size;
  const std::optional<OctRayHit> hit = scene.RayCast(start, end);
  RecordRayTest(object, start, end, hit);
  if (!hit) return;
  // The correction moves the ray's end back onto the hit point, along the ray.
  ApplyCollisionCorrection(entity, object, hit->point - end);
  if (object.groundContact) MarkGroundContact(entity, clock_ms);
}

void BipedSphereRayOnly(CollisionScene& scene, ZyEntity& entity, ZyCollisionObject& object,
                        Point3 node, uint32_t clock_ms) {
  const Vector3 moved = entity.Position() - entity.body.previousPosition;
  const Point3 before = node - moved;
  object.testStart = before;
  object.testEnd = node;
  object.hit = 0;
  const float travelled = Length(moved);
  // The negated test also rejects NaN; an entity that did not move is not tested, and its hit
  // stays cleared.
  if (!(travelled > 0.0f)) return;
  const Vector3 along = moved * (1.0f / travelled);
  const std::optional<OctRayHit> hit =
      scene.RayCast(before, node + along * object.size);
  if (!hit) return;
  object.hit = 1;
  object.hitPoint = hit->point;
  object.hitNormal = hit->normal;
  // The node is placed one radius back from the hit along this step's path, and the correction is
  // the gap between that point and the node.
  const Point3 rest = hit->point - along * object.size;
  ApplyCollisionCorrection(entity, object, rest - node);
  if (object.groundContact) MarkGroundContact(entity, clock_ms);
}

}  // namespace zy
