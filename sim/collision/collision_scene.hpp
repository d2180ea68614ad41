// What the collision procedures test against: the world octree (without the
// objects DisableCollision switched off) and the other entities, through
// their collision spheres or, when they have none, their bounds. Node
// positions are worked out here from the frames, so a step never relies on
// the node matrices the renderer last wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "scene/entity/entity.hpp"
#include "scene/world/oct_tree.hpp"

namespace zy {

class ZyEntityWorld;
class ZyWorldData;

struct EntityContact {
  ZyEntity* entity = nullptr;
  float distance = 0.0f;  // along the segment from its start
  Point3 point;
};

class CollisionScene {
 public:
  using PostScript = std::function<void(std::u16string)>;

  CollisionScene(ZyEntityWorld& entities, ZyWorldData& world, PostScript post);
  // The octree filter refers to this object.
  CollisionScene(const CollisionScene&) = delete;
  CollisionScene& operator=(const CollisionScene&) = delete;

  ZyWorldData& World() { return m_world; }
  // The entity whose procedure runs next: its settings say whether the
  // world queries below see the world at all.
  void Begin(const ZyEntity& entity) { m_testsWorld = entity.collision.testsWorld; }
  // Queues an event's script (substituted already).
  void Post(std::u16string script) const {
    if (m_post) m_post(std::move(script));
  }

  // The world transform of the object's node: none when the visual is gone
  // or the node index is not one of its nodes (checked at every use).
  static std::optional<Matrix4> NodeMatrix(ZyEntity& entity, const ZyCollisionObject& object);

  // The nearest enabled world triangle facing the segment, within it.
  std::optional<OctRayHit> RayCast(Point3 start, Point3 end) const;
  // A sphere moved from `previous` to `position` pushed out of the enabled
  // world triangles; none when nothing pushed.
  std::optional<OctPushOut> SpherePushOut(Point3 previous, Point3 position, float radius) const;

  // The nearest other entity the segment meets (not `self`, not `skip_uid`,
  // not one set to pass through); none when `self` does not test entities.
  std::optional<EntityContact> SegmentAgainstEntities(const ZyEntity& self, Point3 start, Point3 end,
                                                      uint32_t skip_uid) const;

 private:
  bool Enabled(int32_t owner) const;

  ZyEntityWorld& m_entities;
  ZyWorldData& m_world;
  PostScript m_post;
  ZyOctTree::OwnerFilter m_filter;
  bool m_testsWorld = true;
};

// Where the segment from `start` along unit `direction` (length `length`)
// first meets the sphere; a start inside gives 0.
std::optional<float> SegmentMeetsSphere(Point3 start, Point3 direction, float length,
                                        Point3 centre, float radius);

}  // namespace zy
