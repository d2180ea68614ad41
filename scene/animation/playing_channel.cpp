// Fades of a playing channel.
#include "scene/animation/playing_channel.hpp"

#include <algorithm>

namespace zy {
namespace {

// Fraction of a fade of `length` ms that has passed; a zero length is done.
float FadeProgress(uint32_t since_ms, uint32_t length_ms) {
  if (length_ms == 0) return 1.0f;
  return std::min(1.0f, static_cast<float>(since_ms) / static_cast<float>(length_ms));
}

}  // namespace

void PlayingChannel::Update(uint32_t now_ms) {
  if (!started) {
    started = true;
    startMs = now_ms;
    fadeStartMs = now_ms;
  }
  elapsedMs = now_ms - startMs;
  if (playing && playLimitMs > 0 && elapsedMs > playLimitMs) FadeOut();
  if (fadePending) {
    fadePending = false;
    fadeStartMs = now_ms;
  }
  const float progress = FadeProgress(now_ms - fadeStartMs, fadeMs);
  const float goal = playing ? targetWeight : 0.0f;
  weight = startWeight + (goal - startWeight) * progress;
}

void PlayingChannel::Retarget(float target) {
  if (target == targetWeight && playing) return;
  startWeight = weight;
  targetWeight = target;
  playing = true;
  fadePending = true;
}

void PlayingChannel::FadeOut() {
  if (!playing) return;
  playing = false;
  startWeight = weight;
  fadePending = true;
}

}  // namespace zy
