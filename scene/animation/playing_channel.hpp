// PlayingChannel: one animation channel playing on a node, with its fade
// in and out. Weights follow from the times alone, so a late frame never
// overshoots a fade.
#pragma once

#include <cstdint>
#include <string>

#include "scene/records/animation_channel.hpp"

namespace zy {

inline constexpr uint32_t kDefaultFadeMs = 300;

struct PlayingChannel {
  const ZyAnimationChannel* channel = nullptr;  // shared with the database node
  float targetWeight = 1.0f;
  float weight = 0.0f;       // from the fade, before blending
  float startWeight = 0.0f;  // where the current fade began
  float blendWeight = 0.0f;  // this frame's share in the blend
  uint32_t fadeMs = kDefaultFadeMs;
  uint32_t startMs = 0;
  uint32_t fadeStartMs = 0;
  bool started = false;      // the start times are taken at the first update
  bool fadePending = false;  // a fade begins at the next update
  uint32_t elapsedMs = 0;
  uint32_t playLimitMs = 0;  // 0: unlimited
  bool playing = true;       // false: fading out
  bool loop = true;
  std::u16string next;  // played on the node when a non-looping channel has run out

  // Weight at `now_ms`; a play limit that has passed starts the fade-out.
  void Update(uint32_t now_ms);
  // From the current weight towards the new target, from the next update
  // (callers on other clocks never mix their times into the fade).
  void Retarget(float target);
  void FadeOut();
  bool FadedOut() const { return !playing && weight <= 0.0f; }
};

}  // namespace zy
