// Physics thread loop, the step over all entities, slow motion and the
// physics rate.
#include "sim/physics_processor.hpp"

#include <algorithm>
#include <cstddef>

#include "scene/entity/entity_transforms.hpp"
#include "scene/entity/entity_world.hpp"
#include "sim/movement_models.hpp"

namespace zy {
namespace {

// Motions are packed in blocks, but the walk order need not follow them
// (removals free slots that later entities reuse): the step asks for the
// motion this many places ahead while it works on the current one.
constexpr size_t kLoadAhead = 4;
constexpr size_t kCacheLine = 64;

void LoadMotionEarly(const ZyEntityMotion& motion) {
  const char* first = reinterpret_cast<const char*>(&motion);
  const char* last = first + sizeof(ZyEntityMotion) - 1;
  for (const char* line = first; line < last; line += kCacheLine) __builtin_prefetch(line, 1);
  __builtin_prefetch(last, 1);
}

}  // namespace

ZyPhysicsProcessor::ZyPhysicsProcessor(ZyEntityWorld& entities, ZyWorldData& world,
                                       WorldGate& gate, Clock& clock)
    : m_entities(entities), m_world(world), m_gate(gate), m_clock(clock) {}

ZyPhysicsProcessor::~ZyPhysicsProcessor() { CloseDown(); }

void ZyPhysicsProcessor::CloseDown() {
  {
    const WorldGate::Hold hold = m_gate.Enter(WorldGate::Phase::kCommand);
    RequestStop();
  }
  Join();
}

// The sleep makes up the rest of the step interval; a step that took
// longer runs the next one at once.
void ZyPhysicsProcessor::Run() {
  while (true) {
    uint32_t start = 0;
    {
      const WorldGate::Hold hold = m_gate.Enter(WorldGate::Phase::kStep);
      if (StopRequested()) break;
      start = m_clock.NowMs();
      Step(start);
    }
    const uint32_t spent = m_clock.NowMs() - start;
    const uint32_t period = m_stepIntervalMs;
    m_clock.SleepMs(spent < period ? period - spent : 0);
  }
}

void ZyPhysicsProcessor::UpdateEntity(ZyEntity& entity, uint32_t clock_ms) {
  if (m_hooks) m_hooks->BeforeIntegrate(entity, clock_ms);
  IntegrateBody(entity.body, entity.Matrix(), m_environment, clock_ms);
  if (m_hooks) m_hooks->AfterIntegrate(entity, clock_ms);
}

// Without hooks an update is the integration alone, kept inline here.
void ZyPhysicsProcessor::Step(uint32_t clock_ms) {
  (void)m_world;  // the collision layer reaches the world objects through its hooks
  const bool active = StepActive(clock_ms);
  m_entities.ForEachMotion(kLoadAhead, [&](ZyEntity& entity, ZyEntityMotion& motion,
                                            const ZyEntityMotion* ahead) {
    if (ahead) LoadMotionEarly(*ahead);
    if (!active && !entity.slowMotionFilter) return;
    if (m_hooks) {
      UpdateEntity(entity, clock_ms);
    } else {
      IntegrateBody(motion.body, motion.matrix, m_environment, clock_ms);
    }
  });
  if (m_hooks) m_hooks->AfterStep(clock_ms);
  ++m_steps;
}

int ZyPhysicsProcessor::ProcessEntity(ZyEntity& entity, int count, const Matrix4& camera) {
  const int steps = std::clamp(count, 0, kMaxProcessSteps);
  uint32_t clock_ms = m_clock.NowMs();
  for (int i = 0; i < steps; ++i) {
    UpdateEntity(entity, clock_ms);
    UpdateVisualWorldMatrices(entity, camera);
    clock_ms += kStepMs;
  }
  return steps;
}

bool ZyPhysicsProcessor::SetPhysicsRate(int rate) {
  if (rate <= 0) return false;
  m_stepIntervalMs = 1000u / static_cast<uint32_t>(rate);
  m_timeScale = static_cast<float>(kNominalRate) / static_cast<float>(rate);
  return true;
}

float ZyPhysicsProcessor::SetSlowMotion(float value) {
  m_slowStarted = false;
  if (value == kFrozen) {
    m_slowIntervalMs = static_cast<uint32_t>(kFrozen);
    m_slowRatio = 0.0f;
    m_timeScale = 0.0f;
  } else if (value <= 0.0f || value == static_cast<float>(kNominalRate)) {
    m_slowIntervalMs = 0;
    m_slowRatio = 1.0f;
    m_timeScale = 1.0f;
  } else {
    m_slowRatio = value / static_cast<float>(kNominalRate);
    m_slowIntervalMs = static_cast<uint32_t>(1000.0f / value);
    m_timeScale = static_cast<float>(kNominalRate) / value;
  }
  return m_slowRatio;
}

// The first step under slow motion only starts the count; after it a step
// is active once the interval has passed since the last active one.
bool ZyPhysicsProcessor::StepActive(uint32_t clock_ms) {
  if (m_slowIntervalMs == 0) return true;
  if (!m_slowStarted) {
    m_slowStarted = true;
    m_lastActiveMs = clock_ms;
    return false;
  }
  if (m_slowIntervalMs == static_cast<uint32_t>(kFrozen)) return false;
  if (clock_ms - m_lastActiveMs < m_slowIntervalMs) return false;
  m_lastActiveMs = clock_ms;
  return true;
}

}  // namespace zy
