// ZyAnimationManager: picks the animation of one bound visual from the
// entity's motion after every physics step: an ordered list of events (a
// force or velocity test, a threshold, an animation, a priority), a choice
// that must hold for a few steps before it plays, and an override that
// plays one animation for a while.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/entity/physics_body.hpp"

namespace zy {

inline constexpr int32_t kDefaultAnimEvent = 21;  // DEFAULT_ANIM of the force kinds
// The choice becomes current once it has differed for more steps than this.
inline constexpr int kManagerSwitchSteps = 5;

struct AnimationEvent {
  int32_t kind = kDefaultAnimEvent;
  float threshold = 0.0f;
  std::u16string animation;
  int32_t priority = 0;
  float weight = 1.0f;  // kept; the manager always plays at weight 1
};

struct AnimationOverride {
  std::u16string animation;
  uint32_t durationMs = 0;
  float weight = 1.0f;
  bool loop = true;
  uint32_t startMs = 0;
  bool started = false;
};

// What a manager asks of its visual: play (name, loop, fade, follower);
// false when no node has the animation.
using VisualPlayer = std::function<bool(const std::u16string& name, bool loop, uint32_t fade_ms,
                                        const std::u16string& next)>;

// The entity's value a force kind names: the constant force, the turn rates,
// the velocity in the entity's own axes, the burst force.
float EventValue(const ZyPhysicsBody& body, const Matrix4& matrix, int32_t kind);
// The test of one event kind against its value.
bool EventPasses(int32_t kind, float threshold, float value);

class ZyAnimationManager {
 public:
  ZyAnimationManager(std::u16string visual, std::u16string default_animation, uint32_t fade_ms)
      : m_visual(std::move(visual)), m_default(std::move(default_animation)), m_fadeMs(fade_ms) {}

  const std::u16string& Visual() const { return m_visual; }
  const std::u16string& Current() const { return m_current; }
  const std::optional<AnimationOverride>& Override() const { return m_override; }
  int CandidateCounter() const { return m_candidates; }

  void AddEvent(AnimationEvent event) { m_events.push_back(std::move(event)); }
  // Unless that animation is already the override.
  void SetOverride(AnimationOverride value);
  void CancelOverride() { m_override.reset(); }
  void ResetCurrent() {
    m_current.clear();
    m_candidates = 0;
  }

  // One update at the end of a physics step; logs a current animation that
  // cannot be played.
  void Update(const ZyPhysicsBody& body, const Matrix4& matrix, uint32_t clock_ms,
              const VisualPlayer& play);
  // The event chosen for these values ("" when none).
  std::u16string Choose(const ZyPhysicsBody& body, const Matrix4& matrix) const;

 private:
  bool RunOverride(uint32_t clock_ms, const VisualPlayer& play);

  std::u16string m_visual;
  std::u16string m_default;
  uint32_t m_fadeMs;
  std::vector<AnimationEvent> m_events;
  std::u16string m_current;
  int m_candidates = 0;
  std::optional<AnimationOverride> m_override;
  std::u16string m_missingLogged;  // a missing animation is logged once, not every step
};

}  // namespace zy
