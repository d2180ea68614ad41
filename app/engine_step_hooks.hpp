// The engine's hooks into the physics step: the collision procedures run
// after each entity's body was integrated.
#pragma once

#include <cstdint>

#include "sim/collision/collision_step.hpp"
#include "sim/physics_processor.hpp"

namespace zy {

class EngineStepHooks : public PhysicsStepHooks {
 public:
  explicit EngineStepHooks(CollisionStep& collision) : m_collision(collision) {}
  void AfterIntegrate(ZyEntity& entity, uint32_t clock_ms) override {
    m_collision.AfterIntegrate(entity, clock_ms);
  }

 private:
  CollisionStep& m_collision;
};

}  // namespace zy
