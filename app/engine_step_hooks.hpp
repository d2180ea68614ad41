// The engine's hooks into the physics step: the collision procedures run
// after each entity's body was integrated, the cameras after every entity.
#pragma once

#include <cstdint>

#include "sim/camera/camera_step.hpp"
#include "sim/collision/collision_step.hpp"
#include "sim/physics_processor.hpp"

namespace zy {

class EngineStepHooks : public PhysicsStepHooks {
 public:
  EngineStepHooks(CollisionStep& collision, CameraStep& cameras)
      : m_collision(collision), m_cameras(cameras) {}
  void AfterIntegrate(ZyEntity& entity, uint32_t clock_ms) override {
    m_collision.AfterIntegrate(entity, clock_ms);
  }
  void AfterStep(uint32_t clock_ms) override { m_cameras.Update(clock_ms); }

 private:
  CollisionStep& m_collision;
  CameraStep& m_cameras;
};

}  // namespace zy
