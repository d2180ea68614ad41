// The wheel procedure (4POINT) and the leg procedure (4LEG_SIMPLE): rays
// straight down from the wheels or legs, and the body turned to follow the
// ground they found.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/rotation.hpp"
#include "sim/collision/collision_procedures.hpp"

namespace zy {
namespace {

constexpr float kVehicleDegreesPerRadian = 57.29578f;
// Share of a wheel's penetration the body takes; the spring takes the rest.
constexpr float kWheelBodyShare = 0.5f;
constexpr int kGroundedWheels = 3;

struct WheelTouch {
  Point3 point;
  float depth = 0.0f;
};

// Turns the transform about its own position so that its `from` direction
// (world space) points along `to`.
void TurnToward(Matrix4& transform, Vector3 from, Vector3 to) {
  from = Normalized(from);
  to = Normalized(to);
  const Vector3 axis = Cross(from, to);
  if (Length(axis) < 1e-6f) return;
  const float angle = std::acos(std::clamp(Dot(from, to), -1.0f, 1.0f)) * kVehicleDegreesPerRadian;
  RotateAboutOwnPosition(transform, AxisAngleRotation(Normalized(axis), angle));
}

// The plane through the deepest wheel and its neighbours in list order.
void AlignToWheelPlane(Matrix4& transform, const std::vector<WheelTouch>& touches) {
  const size_t count = touches.size();
  size_t deepest = 0;
  for (size_t i = 1; i < count; ++i) {
    if (touches[i].depth > touches[deepest].depth) deepest = i;
  }
  const Point3 a = touches[deepest].point;
  const Point3 next = touches[(deepest + 1) % count].point;
  const Point3 prev = touches[(deepest + count - 1) % count].point;
  Vector3 normal = Cross(next - a, prev - a);
  if (Length(normal) < 1e-6f || !IsFinite(normal)) return;
  if (normal.y < 0.0f) normal = -normal;
  TurnToward(transform, RotateDirection(transform, {0.0f, 1.0f, 0.0f}), normal);
}

}  // namespace

void RunWheelCollision(CollisionScene& scene, ZyEntity& entity, uint32_t clock_ms) {
  entity.body.EditTuning().onGround = false;
  std::vector<WheelTouch> touches;
  float lift = 0.0f;
  const float drop = StepDrop(entity);
  for (ZyCollisionObject& object : entity.collision.objects) {
    if (object.kind != kColWheel) continue;
    object.hit = 0;
    object.springCompression = 0.0f;
    const std::optional<Matrix4> node = CollisionScene::NodeMatrix(entity, object);
    if (!node) continue;
    const Point3 centre = MatrixPosition(*node);
    const Point3 start = centre + Vector3{0.0f, drop, 0.0f};
    const Point3 end = centre - Vector3{0.0f, object.size, 0.0f};
    const std::optional<OctRayHit> hit = scene.RayCast(start, end);
    RecordRayTest(object, start, end, hit);
    if (!hit) continue;
    const float depth = std::max(0.0f, hit->point.y + object.size - centre.y);
    object.springCompression = depth * (1.0f - kWheelBodyShare);
    touches.push_back({hit->point, depth});
    lift = std::max(lift, depth * kWheelBodyShare);
  }
  if (lift > 0.0f) {
    SetMatrixPosition(entity.Matrix(), entity.Position() + Vector3{0.0f, lift, 0.0f});
  }
  if (static_cast<int>(touches.size()) < kGroundedWheels) return;
  MarkGroundContact(entity, clock_ms);
  AlignToWheelPlane(entity.Matrix(), touches);
}

// Each leg casts from its node lifted by its length (the leg height) down
// to as far below; the highest ground found lifts the body to it.
void RunLegCollision(CollisionScene& scene, ZyEntity& entity, uint32_t clock_ms) {
  entity.body.EditTuning().onGround = false;
  const ZyCollisionObject* front = nullptr;
  const ZyCollisionObject* back = nullptr;
  Point3 front_node;
  Point3 back_node;
  float lift = 0.0f;
  const float drop = StepDrop(entity);
  for (ZyCollisionObject& object : entity.collision.objects) {
    if (object.kind != kColLegFront && object.kind != kColLegBack) continue;
    const std::optional<Matrix4> node = CollisionScene::NodeMatrix(entity, object);
    if (!node) {
      object.hit = 0;
      continue;
    }
    const Point3 foot = MatrixPosition(*node);
    const Point3 start = foot + Vector3{0.0f, object.size + drop, 0.0f};
    const Point3 end = foot - Vector3{0.0f, object.size, 0.0f};
    const std::optional<OctRayHit> hit = scene.RayCast(start, end);
    RecordRayTest(object, start, end, hit);
    if (!hit) {
      object.hitPoint = end;
      continue;
    }
    MarkGroundContact(entity, clock_ms);
    lift = std::max(lift, hit->point.y - foot.y);
    if (object.kind == kColLegFront && !front) {
      front = &object;
      front_node = foot;
    } else if (object.kind == kColLegBack && !back) {
      back = &object;
      back_node = foot;
    }
  }
  if (lift > 0.0f) {
    SetMatrixPosition(entity.Matrix(), entity.Position() + Vector3{0.0f, lift, 0.0f});
  }
  if (front && back) TurnToward(entity.Matrix(), front_node - back_node, front->hitPoint - back->hitPoint);
}

}  // namespace zy
