// Pieces of the collision tests: a world octree built in memory, entities
// carrying a visual with named nodes, and a hooks object that runs the
// collision step after each body's integration.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/rotation.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/records/node.hpp"
#include "scene/records/visual.hpp"
#include "scene/world/world_data.hpp"
#include "sim/collision/collision_step.hpp"
#include "sim/physics_processor.hpp"

namespace zy::testing {

struct NodePlacement {
  std::u16string name;
  Point3 offset;
};

// An entity named `name` with visual "Body" whose nodes sit at the offsets.
inline ZyEntity* AddNodedEntity(ZyEntityWorld& entities, std::u16string name, Point3 position,
                                const std::vector<NodePlacement>& nodes, uint32_t puid = 0) {
  auto entity = std::make_unique<ZyEntity>(std::move(name));
  auto visual = std::make_unique<ZyVisual>(u"Body");
  visual->SetKey(u"BODY");
  for (const NodePlacement& placement : nodes) {
    auto node = std::make_unique<ZyNode>();
    node->Frame().name = placement.name;
    node->Frame().matrix = TranslationMatrix(placement.offset);
    visual->AppendNode(std::move(node));
  }
  entity->Bind(std::move(visual));
  entity->SetPosition(position);
  return entities.Add(std::move(entity), puid);
}

// A world object of that name; its triangles are owned by its identifier.
inline int32_t AddWorldObject(ZyWorldData& world, std::u16string name) {
  auto object = std::make_unique<ZyWorldObject>();
  object->id = world.NextIdentifier();
  object->SetName(std::move(name));
  return world.File(std::move(object))->id;
}

// A floor at height y over [x0, x1] x [z0, z1], facing up.
inline void AddFloor(ZyOctTree& tree, int32_t owner, float y, float x0, float x1, float z0,
                     float z1) {
  tree.AddTriangle(owner, {x0, y, z0}, {x0, y, z1}, {x1, y, z0});
  tree.AddTriangle(owner, {x1, y, z0}, {x0, y, z1}, {x1, y, z1});
}

// A wall at depth z over [x0, x1] x [y0, y1], facing +z.
inline void AddWall(ZyOctTree& tree, int32_t owner, float z, float x0, float x1, float y0,
                    float y1) {
  tree.AddTriangle(owner, {x0, y0, z}, {x1, y0, z}, {x0, y1, z});
  tree.AddTriangle(owner, {x1, y0, z}, {x1, y1, z}, {x0, y1, z});
}

class CollisionHooks : public PhysicsStepHooks {
 public:
  explicit CollisionHooks(CollisionStep& step) : m_step(step) {}
  void AfterIntegrate(ZyEntity& entity, uint32_t clock_ms) override {
    m_step.AfterIntegrate(entity, clock_ms);
  }

 private:
  CollisionStep& m_step;
};

// A transform at `position` whose forward axis (0, 0, -1) points along
// the unit `heading` (not straight up or down).
inline Matrix4 HeadingMatrix(Vector3 heading, Point3 position) {
  const Vector3 back = -heading;
  const Vector3 up{0.0f, 1.0f, 0.0f};
  const Vector3 side = Normalized(Cross(up, back));
  Matrix4 m = kIdentityMatrix4;
  m[0] = side.x;
  m[1] = side.y;
  m[2] = side.z;
  m[4] = up.x;
  m[5] = up.y;
  m[6] = up.z;
  m[8] = back.x;
  m[9] = back.y;
  m[10] = back.z;
  SetMatrixPosition(m, position);
  return m;
}

}  // namespace zy::testing
