// The octree ray, then a slab test against each entity visual's placed box.
#include "scene/world/scene_pick.hpp"

#include <algorithm>
#include <cmath>

#include "base/vector3.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/world/world_data.hpp"

namespace zy {
namespace {

// One axis of the slab test: narrows [near, far]; false when it empties.
bool ClipAxis(float start, float direction, float low, float high, float& near_t, float& far_t) {
  // A zero direction component never narrows the range; the segment either runs inside this slab
  // for its whole length or misses the box.
  if (direction == 0.0f) return start >= low && start <= high;
  float t0 = (low - start) / direction;
  float t1 = (high - start) / direction;
  // A negative direction meets the high face first: start 0, direction -1, slab -5 to -2 gives t0
  // 5 and t1 2, swapped to 2 and 5.
  if (t0 > t1) std::swap(t0, t1);
  near_t = std::max(near_t, t0);
  far_t = std::min(far_t, t1);
  return near_t <= far_t;
}

void PickWorld(const ZyWorldData& world, Point3 start, Point3 end, const PickOptions& options,
               ScenePick& pick) {
  const ZyOctTree* tree = world.Tree();
  if (!tree) return;
  // The hit distance is measured from start, including any part before the tree box, so entity
  // distances compare with it directly.
  const std::optional<OctRayHit> hit = tree->RayCast(start, end, options.worldReach);
  if (!hit) return;
  // A hit whose owner is no longer a world object leaves the pick empty.
  const ZyWorldObject* object = world.FindById(hit->owner);
  if (!object) return;
  pick.kind = ScenePick::kWorldObject;
  pick.name = object->Name();
  pick.part.clear();
  pick.point = hit->point;
  pick.normal = hit->normal;
  pick.distance = hit->distance;
}

void PickEntity(const ZyEntity& entity, Point3 start, Point3 direction, float length,
                ScenePick& pick) {
  for (const ZyBoundVisual& bound : entity.Visuals()) {
    if (!bound.instance) continue;
    ZyBox placed;
    placed.SetToPlaced(bound.instance->bounds, entity.Matrix());
    const std::optional<float> t = SegmentEntersBox(start, direction, length, placed);
    // A box replaces the current pick only when entered strictly nearer, whether that pick came
    // from the world or an earlier visual; an empty pick takes the first box entered.
    if (!t || (pick.kind != ScenePick::kNothing && *t >= pick.distance)) continue;
    pick.kind = ScenePick::kEntity;
    pick.name = entity.Name();
    pick.part = bound.instance->Name();
    pick.point = start + direction * *t;
    pick.normal = -direction;
    pick.distance = *t;
  }
}

}  // namespace

std::optional<float> SegmentEntersBox(Point3 start, Point3 direction, float length,
                                      const ZyBox& box) {
  // Starting at 0 makes a start inside the box return 0, and starting at length rejects boxes
  // entered only past it.
  float near_t = 0.0f;
  float far_t = length;
  if (!ClipAxis(start.x, direction.x, box.min.x, box.max.x, near_t, far_t)) return std::nullopt;
  if (!ClipAxis(start.y, direction.y, box.min.y, box.max.y, near_t, far_t)) return std::nullopt;
  if (!ClipAxis(start.z, direction.z, box.min.z, box.max.z, near_t, far_t)) return std::nullopt;
  return near_t;
}

ScenePick PickAlongSegment(const ZyWorldData& world, const ZyEntityWorld* entities, Point3 start,
                           Point3 end, const PickOptions& options) {
  ScenePick pick;
  // A zero-length or non-finite segment returns a pick of kind kNothing.
  if (!IsFinite(start) || !IsFinite(end) || start == end) return pick;
  PickWorld(world, start, end, options, pick);
  if (!entities) return pick;
  // The entity test runs for entityReach along the direction, not to the segment end.
  const Point3 direction = Normalized(end - start);
  const float length = options.entityReach;
  entities->ForEachOfType(ZyEntity::kDefaultType, [&](const ZyEntity& entity) {
    // Uid 0 is never skipped, so the default skipUid and selfUid of 0 exclude no entity.
    if (entity.Uid() != 0 && (entity.Uid() == options.skipUid || entity.Uid() == options.selfUid)) {
      return;
    }
    PickEntity(entity, start, direction, length, pick);
  });
  return pick;
}

}  // namespace zy
