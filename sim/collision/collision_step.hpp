// CollisionStep: the collision part of the physics step. After an entity's
// body was integrated, its collision type picks the procedure that tests its
// collision objects against the world and the other entities. The caller
// (the physics step's hooks) holds the world gate.
#pragma once

#include <cstdint>

#include "sim/collision/collision_scene.hpp"

namespace zy {

class CollisionStep {
 public:
  // `post` queues the scripts of the collision events.
  CollisionStep(ZyEntityWorld& entities, ZyWorldData& world, CollisionScene::PostScript post);

  void AfterIntegrate(ZyEntity& entity, uint32_t clock_ms);
  // Before the integration: the entity's collision-detect modifiers.
  void DetectNodes(ZyEntity& entity);

 private:
  CollisionScene m_scene;
};

}  // namespace zy
