// Key track sampling.
#include "scene/animation/track_sample.hpp"

#include <algorithm>

namespace zy {

std::optional<float> SampleTrack(const std::vector<AnimationKey>& keys, uint32_t time_ms,
                                 bool loop) {
  if (keys.empty()) return std::nullopt;
  if (keys.size() == 1) return keys.front().value;
  const uint32_t last = keys.back().timeMs;
  // When looping, a last key at 0 would make the modulo below divide by zero.
  if (last == 0) return std::nullopt;
  // With keys at 0, 500 and 1000, a time of 1250 becomes 250 when looping and 1000 when not.
  const uint32_t t = loop ? time_ms % last : std::min(time_ms, last);
  if (t <= keys.front().timeMs) return keys.front().value;
  size_t i = 0;
  while (i + 2 < keys.size() && keys[i + 1].timeMs < t) ++i;
  const AnimationKey& a = keys[i];
  // At t = 250 with keys at 0, 500 and 1000, the search stops at i = 0, so the value lies halfway
  // between the first two keys.
  const AnimationKey& b = keys[i + 1];
  // Two keys at one time would make the span zero and the division undefined.
  if (a.timeMs == b.timeMs) return std::nullopt;
  const float span = static_cast<float>(b.timeMs) - static_cast<float>(a.timeMs);
  const float into = static_cast<float>(t) - static_cast<float>(a.timeMs);
  return a.value + into / span * (b.value - a.value);
}

uint32_t ChannelLengthMs(const ZyAnimationChannel& channel) {
  uint32_t length = 0;
  for (const auto& track : channel.tracks) {
    // Each track's last key is taken as its end.
    if (!track.empty()) length = std::max(length, track.back().timeMs);
  }
  return length;
}

}  // namespace zy
