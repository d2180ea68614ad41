// ZyPhysicsProcessor: the physics thread. About 60 times a second (the
// physics rate) it takes the world gate, which the main tick also holds
// from before command processing until the frame's view is queued, and
// steps every entity: hooks of the layers above (modifiers, collision, AI, cameras)
// around the integration of its body. The engine owns the processor and
// joins its thread in CloseDown.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.hpp"
#include "platform/thread.hpp"
#include "scene/entity/entity.hpp"
#include "scene/world_gate.hpp"
#include "sim/physics_environment.hpp"

namespace zy {

class ZyEntityWorld;
class ZyWorldData;

// Where collision, modifiers, AI and cameras join the step. The default
// does nothing, so bodies fly free (no ground contact) until they do.
class PhysicsStepHooks {
 public:
  virtual ~PhysicsStepHooks() = default;
  // Before the body is integrated: modifiers, collision-detect nodes, AI.
  virtual void BeforeIntegrate(ZyEntity& /*entity*/, uint32_t /*clock_ms*/) {}
  // After it: the collision model (ground contact, collisions, events).
  virtual void AfterIntegrate(ZyEntity& /*entity*/, uint32_t /*clock_ms*/) {}
  // After every entity: the camera update.
  virtual void AfterStep(uint32_t /*clock_ms*/) {}
};

class ZyPhysicsProcessor : public ZyThread {
 public:
  static constexpr int kNominalRate = 60;
  static constexpr uint32_t kStepMs = 1000 / kNominalRate;
  static constexpr float kFrozen = 9999.0f;  // slow-motion value that stops the world
  // ProcessEntityPhysics runs at most this many steps per call (a minute).
  static constexpr int kMaxProcessSteps = 3600;

  ZyPhysicsProcessor(ZyEntityWorld& entities, ZyWorldData& world, WorldGate& gate, Clock& clock);
  ~ZyPhysicsProcessor() override;

  // The gate its steps are taken under.
  WorldGate& Gate() { return m_gate; }
  // Sets the stop request under the world gate and joins the thread; no
  // step runs after it returns. Never call it holding the gate.
  void CloseDown();
  uint64_t StepCount() const { return m_steps; }

  // One step of every entity at `clock_ms`; the caller holds the world gate.
  void Step(uint32_t clock_ms);
  // Hooks and integration of one entity.
  void UpdateEntity(ZyEntity& entity, uint32_t clock_ms);
  // `count` updates of one entity at now, now + 16, now + 32 ... (at most
  // kMaxProcessSteps), each followed by its visuals' world matrices.
  // Returns the number of steps run.
  int ProcessEntity(ZyEntity& entity, int count, const Matrix4& camera);

  // Step interval := 1000 / rate ms, time scale := 60 / rate; false (and
  // nothing changes) when rate <= 0.
  bool SetPhysicsRate(int rate);
  uint32_t StepIntervalMs() const { return m_stepIntervalMs; }
  float TimeScale() const { return m_timeScale; }
  // 9999 freezes, <= 0 or 60 is normal speed, any other v runs a step
  // every 1000 / v ms. Returns the ratio for the main loop's time scale.
  float SetSlowMotion(float value);
  float SlowMotionRatio() const { return m_slowRatio; }
  uint32_t SlowMotionIntervalMs() const { return m_slowIntervalMs; }

  ZyEnvironment& Environment() { return m_environment; }
  ZyEntityWorld& Entities() { return m_entities; }
  Clock& StepClock() { return m_clock; }
  // Not owned; nullptr removes them.
  void SetStepHooks(PhysicsStepHooks* hooks) { m_hooks = hooks; }

 protected:
  void Run() override;

 private:
  bool StepActive(uint32_t clock_ms);

  ZyEntityWorld& m_entities;
  ZyWorldData& m_world;
  WorldGate& m_gate;
  Clock& m_clock;
  ZyEnvironment m_environment;
  PhysicsStepHooks* m_hooks = nullptr;
  std::atomic<uint32_t> m_stepIntervalMs{kStepMs};
  std::atomic<float> m_timeScale{1.0f};
  // Slow motion, read and written under the world gate.
  float m_slowRatio = 1.0f;
  uint32_t m_slowIntervalMs = 0;
  bool m_slowStarted = false;
  uint32_t m_lastActiveMs = 0;
  std::atomic<uint64_t> m_steps{0};
};

}  // namespace zy
