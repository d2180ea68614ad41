// World and entity queries of the collision procedures.
#include "sim/collision/collision_scene.hpp"

#include <cmath>

#include "scene/entity/entity_transforms.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/records/node.hpp"
#include "scene/world/scene_pick.hpp"
#include "scene/world/world_data.hpp"

namespace zy {
namespace {

// Frames link below frames of the same visual; a longer chain is a loop.
constexpr int kCollisionFrameDepth = 64;

// Ordinary spheres and ray-only spheres are both tested as spheres against segments.
bool IsSphereKind(int32_t kind) { return kind == kColSphere || kind == kColSphereRayOnly; }

// The nearest of the entity's collision spheres the segment meets.
std::optional<float> SegmentAgainstSpheres(ZyEntity& entity, Point3 start, Point3 direction,
                                           float length, bool& had_sphere) {
  std::optional<float> nearest;
  // Keeps the smallest entry distance across all spheres. A sphere whose node frame cannot be
  // resolved is passed over.
  for (const ZyCollisionObject& object : entity.collision.objects) {
    if (!IsSphereKind(object.kind)) continue;
    const std::optional<Matrix4> node = CollisionScene::NodeMatrix(entity, object);
    if (!node) continue;
    // This is set for any sphere with a frame, even one the segment misses. The caller then skips
    // the entity's bounds.
    had_sphere = true;
    const std::optional<float> t =
        SegmentMeetsSphere(start, direction, length, MatrixPosition(*node), object.size);
    if (t && (!nearest || *t < *nearest)) nearest = t;
  }
  return nearest;
}

// The bounds are in the entity's own axes: the segment is taken there.
std::optional<float> SegmentAgainstBounds(const ZyEntity& entity, Point3 start, Point3 end) {
  if (!entity.HasBounds()) return std::nullopt;
  // The segment is moved into the entity's own axes by the inverse matrix, so the returned
  // distance is measured in those axes.
  const Matrix4 inverse = AffineInverse(entity.Matrix());
  const Point3 local_start = TransformPoint(inverse, start);
  const Vector3 local = TransformPoint(inverse, end) - local_start;
  const float length = Length(local);
  // A zero-length segment, or one whose length is NaN, has no direction and meets nothing.
  if (!(length > 0.0f)) return std::nullopt;
  return SegmentEntersBox(local_start, local * (1.0f / length), length, entity.Bounds());
}

}  // namespace

std::optional<float> SegmentMeetsSphere(Point3 start, Point3 direction, float length,
                                        Point3 centre, float radius) {
  const Vector3 to_start = start - centre;
  const float c = Dot(to_start, to_start) - radius * radius;
  // A start inside or on the sphere counts as meeting it at distance 0.
  if (c <= 0.0f) return 0.0f;
  const float b = Dot(to_start, direction);
  // Starting outside and heading away, the segment cannot reach the sphere.
  if (b > 0.0f) return std::nullopt;
  const float disc = b * b - c;
  if (disc < 0.0f) return std::nullopt;
  // This is the entry distance, which assumes direction has unit length. For example, a start at
  // (0,0,-5) moving along +z towards a radius-1 sphere at the origin gives c = 24, b = -5, disc =
  // 1 and t = 4. That is kept for a length of 4 and dropped for a length of 3.
  const float t = -b - std::sqrt(disc);
  if (t > length) return std::nullopt;
  return t;
}

CollisionScene::CollisionScene(ZyEntityWorld& entities, ZyWorldData& world, PostScript post)
    : m_entities(entities), m_world(world), m_post(std::move(post)) {
  // The filter captures this, so it keeps consulting this scene object for as long as it is used.
  m_filter = [this](int32_t owner) { return Enabled(owner); };
}

bool CollisionScene::Enabled(int32_t owner) const {
  const ZyWorldObject* object = m_world.FindById(owner);
  // An owner with no world object counts as enabled. Only an existing object whose flag is off is
  // filtered out.
  return !object || object->collisionEnabled;
}

std::optional<Matrix4> CollisionScene::NodeMatrix(ZyEntity& entity, const ZyCollisionObject& object) {
  // A negative index means the object has no node and so no frame.
  if (object.nodeIndex < 0) return std::nullopt;
  ZyBoundVisual* bound = entity.FindVisual(object.visualName);
  if (!bound || !bound->instance) return std::nullopt;
  const ZyNode* node = bound->instance->NodeAt(static_cast<size_t>(object.nodeIndex));
  if (!node) return std::nullopt;
  Matrix4 matrix = node->Frame().matrix;
  const ZyFrame* parent = node->Frame().Parent();
  // The same bounded walk up the parent frames as the collision-detect step. A chain left
  // unfinished yields no frame.
  for (int depth = 0; parent && depth < kCollisionFrameDepth; ++depth) {
    matrix = Multiply(matrix, parent->matrix);
    parent = parent->Parent();
  }
  if (parent) return std::nullopt;
  return Multiply(matrix, AttachmentBase(entity, *bound, entity.Matrix()));
}

std::optional<OctRayHit> CollisionScene::RayCast(Point3 start, Point3 end) const {
  // With world tests off, or no octree, there is never a hit.
  const ZyOctTree* tree = m_testsWorld ? m_world.Tree() : nullptr;
  if (!tree) return std::nullopt;
  const float length = Length(end - start);
  if (!(length > 0.0f)) return std::nullopt;
  std::optional<OctRayHit> hit = tree->RayCast(start, end, length, m_filter);
  // Hits beyond the segment's end are dropped, so only contacts between start and end are
  // returned.
  if (hit && hit->distance > length) return std::nullopt;
  return hit;
}

std::optional<OctPushOut> CollisionScene::SpherePushOut(Point3 previous, Point3 position,
                                                        float radius) const {
  const ZyOctTree* tree = m_testsWorld ? m_world.Tree() : nullptr;
  if (!tree) return std::nullopt;
  OctPushOut out = tree->SpherePushOut(previous, position, radius, m_filter);
  // The push-out counts only when the octree reports a touch.
  if (!out.touched) return std::nullopt;
  return out;
}

std::optional<EntityContact> CollisionScene::SegmentAgainstEntities(const ZyEntity& self,
                                                                    Point3 start, Point3 end,
                                                                    uint32_t skip_uid) const {
  // Entities with entity tests off never meet other entities.
  if (!self.collision.testsEntities) return std::nullopt;
  const Vector3 path = end - start;
  const float length = Length(path);
  if (!(length > 0.0f)) return std::nullopt;
  const Vector3 direction = path * (1.0f / length);
  std::optional<EntityContact> nearest;
  m_entities.ForEach([&](ZyEntity& other) {
    // The entity itself and passthrough entities are skipped. A skip_uid of 0 skips no other
    // entity.
    if (&other == &self || other.collision.passthrough) return;
    if (skip_uid != 0 && other.Uid() == skip_uid) return;
    bool had_sphere = false;
    std::optional<float> t = SegmentAgainstSpheres(other, start, direction, length, had_sphere);
    // Bounds are tested only when the other entity has no sphere with a resolvable frame.
    if (!had_sphere) t = SegmentAgainstBounds(other, start, end);
    // On equal distances, the entity reached first by ForEach is kept.
    if (!t || (nearest && nearest->distance <= *t)) return;
    // The contact point is measured from the start along the unit direction by the found distance.
    nearest = EntityContact{&other, *t, start + direction * *t};
  });
  return nearest;
}

}  // namespace zy
