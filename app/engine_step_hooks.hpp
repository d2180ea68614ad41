// The engine's hooks into the physics step: the speed triggers and the
// collision-detect modifiers run before each entity's body is integrated, the collision procedures and then the
// animation managers after it, the cameras after every entity.
#pragma once

#include <cstdint>

#include "scene/animation/step_update.hpp"
#include "sim/camera/camera_step.hpp"
#include "sim/collision/collision_step.hpp"
#include "sim/physics_processor.hpp"

namespace zy {

class EngineStepHooks : public PhysicsStepHooks {
 public:
  EngineStepHooks(CollisionStep& collision, CameraStep& cameras, ModifierEffects effects = {})
      : m_collision(collision), m_cameras(cameras), m_effects(std::move(effects)) {}
  void BeforeIntegrate(ZyEntity& entity, uint32_t clock_ms) override {
    RunSpeedTriggers(entity, clock_ms, m_effects);
    m_collision.DetectNodes(entity);
  }
  void AfterIntegrate(ZyEntity& entity, uint32_t clock_ms) override {
    m_collision.AfterIntegrate(entity, clock_ms);
    UpdateAnimationManagers(entity, clock_ms);
  }
  void AfterStep(uint32_t clock_ms) override { m_cameras.Update(clock_ms); }

 private:
  CollisionStep& m_collision;
  CameraStep& m_cameras;
  ModifierEffects m_effects;
};

}  // namespace zy
