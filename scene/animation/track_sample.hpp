// Sampling one key track of an animation channel at a time in milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scene/records/animation_channel.hpp"

namespace zy {

// No keys: no value; one key: its value. Otherwise the time is wrapped by
// the last key's time (looping) or held at it, and the value is read
// linearly between the two keys around it; before the first key that key's
// value holds. A last key at 0 or two keys at one time give no value.
std::optional<float> SampleTrack(const std::vector<AnimationKey>& keys, uint32_t time_ms,
                                 bool loop);

// The time of the last key of the longest track; 0 for a channel without keys.
uint32_t ChannelLengthMs(const ZyAnimationChannel& channel);

}  // namespace zy
