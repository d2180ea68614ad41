// Choice, candidate counter and override of an animation manager.
#include "scene/animation/animation_manager.hpp"

#include "base/rotation.hpp"
#include "platform/log.hpp"

namespace zy {
namespace {

// The last kind of each run: 0 to 5 axis forces, 6 to 11 turn rates, 12 to 17 velocities, 18 to 20
// bursts.
constexpr int32_t kLastAxisForce = 5;
constexpr int32_t kLastRotForce = 11;
constexpr int32_t kLastVelocity = 17;
constexpr int32_t kLastBurst = 20;
constexpr int32_t kPosZVelocity = 14;
constexpr int32_t kNegZVelocity = 17;
constexpr uint32_t kOverrideFadeMs = 300;

// Axis 0 is x, 1 is y and any other value is z; callers pass kind % 3.
float Component(Vector3 v, int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The world displacement along the entity's own axes (its rows).
Vector3 LocalVelocity(const ZyPhysicsBody& body, const Matrix4& m) {
  const Vector3 v = body.velocity;
  return {Dot(v, {m[0], m[1], m[2]}), Dot(v, {m[4], m[5], m[6]}), Dot(v, {m[8], m[9], m[10]})};
}

// Kinds come in runs of six: +x, +y, +z, -x, -y, -z (bursts: x, y, z).
bool IsNegativeKind(int32_t kind) {
  // Bursts and the default have no negative run; without this guard kind 21 would give 21 % 6 = 3
  // and count as negative.
  if (kind > kLastVelocity) return false;
  return kind % 6 >= 3;
}

}  // namespace

float EventValue(const ZyPhysicsBody& body, const Matrix4& matrix, int32_t kind) {
  if (kind < 0) return 0.0f;
  // kind % 3 picks the axis: kind 7 reads turnRates.y, and kind 4 reads constantForce.y, which
  // IsNegativeKind then tests against the negated threshold.
  if (kind <= kLastAxisForce) return Component(body.constantForce, kind % 3);
  if (kind <= kLastRotForce) return Component(body.turnRates, kind % 3);
  if (kind <= kLastVelocity) return Component(LocalVelocity(body, matrix), kind % 3);
  if (kind <= kLastBurst) return Component(body.burstForce, kind % 3);
  return 0.0f;
}

bool EventPasses(int32_t kind, float threshold, float value) {
  // A zero value never passes, even against threshold 0, so an entity at rest triggers no event.
  if (value == 0.0f) return false;
  // Forward is -z: the z velocity's tests are exchanged.
  if (kind == kPosZVelocity) return value <= -threshold;
  if (kind == kNegZVelocity) return threshold <= value;
  if (IsNegativeKind(kind)) return value <= -threshold;
  return threshold <= value;
}

void ZyAnimationManager::SetOverride(AnimationOverride value) {
  // Sending the running override again keeps its start time, so its duration does not restart.
  if (m_override && m_override->animation == value.animation) return;
  value.started = false;
  m_override = std::move(value);
}

std::u16string ZyAnimationManager::Choose(const ZyPhysicsBody& body, const Matrix4& matrix) const {
  int32_t best = -1;
  const AnimationEvent* choice = nullptr;
  for (const AnimationEvent& event : m_events) {
    // An event is skipped only for a lower priority, so an equal one that passes replaces the
    // earlier choice: of two passing events at priority 2, the later one wins.
    if (event.priority < best) continue;
    bool passes = false;
    if (event.kind == kDefaultAnimEvent) {
      // The default passes only while nothing has been chosen, so any passing event after it at
      // the same or a higher priority still replaces it.
      passes = choice == nullptr;
    } else {
      passes = EventPasses(event.kind, event.threshold, EventValue(body, matrix, event.kind));
    }
    if (!passes) continue;
    choice = &event;
    best = event.priority;
  }
  return choice ? choice->animation : std::u16string();
}

// True while the override holds the visual.
bool ZyAnimationManager::RunOverride(uint32_t clock_ms, const VisualPlayer& play) {
  if (!m_override || m_override->durationMs == 0) return false;
  AnimationOverride& o = *m_override;
  if (!o.started) {
    o.started = true;
    o.startMs = clock_ms;
  }
  // Unsigned subtraction keeps the elapsed time right across a clock wrap; with start 1000 and
  // duration 500 the override holds up to 1499 and ends at 1500.
  if (clock_ms - o.startMs < o.durationMs) {
    // The override is played only on the step it takes over, not on every step.
    if (m_current != o.animation) {
      play(o.animation, o.loop, kOverrideFadeMs, m_default);
      m_current = o.animation;
    }
    return true;
  }
  // Over: the choice takes the visual back at the next step.
  m_override.reset();
  m_current.clear();
  // The counter is primed at the limit, so the next update's differing choice pushes it past
  // kManagerSwitchSteps and plays at once.
  m_candidates = kManagerSwitchSteps;
  return false;
}

void ZyAnimationManager::Update(const ZyPhysicsBody& body, const Matrix4& matrix,
                                uint32_t clock_ms, const VisualPlayer& play) {
  if (RunOverride(clock_ms, play)) return;
  const std::u16string choice = Choose(body, matrix);
  if (choice != m_current) {
    // Any differing choice counts, even if it changes between steps; with the limit at 5, the
    // sixth differing update in a row switches.
    if (++m_candidates > kManagerSwitchSteps) {
      m_current = choice;
      m_candidates = 0;
    }
  } else {
    m_candidates = 0;
  }
  if (m_current.empty()) return;
  // The current animation always loops and passes m_default as its follower.
  if (play(m_current, true, m_fadeMs, m_default)) {
    m_missingLogged.clear();
  } else if (m_missingLogged != m_current) {
    LogLinePair(u"SetAnimation CommitManagementState cannot find animation", m_current);
    m_missingLogged = m_current;
  }
}

}  // namespace zy
