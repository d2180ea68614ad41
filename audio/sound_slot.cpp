// Slot choice and rolloff for sound effects.
#include "audio/sound_slot.hpp"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

float SlotDistance(const Point3& a, const Point3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// A positional sound beyond its range does not play. The owner's slot is
// reused, except that the same looping sound already playing there only
// moves. Else the first free slot, else the oldest non-looping one (by
// start time, taken by unsigned difference from now's earliest).
SlotChoice ChooseSoundSlot(std::span<const SoundSlot> slots, int usable,
                           const SlotRequest& request) {
  const int count = std::clamp(usable, 0, static_cast<int>(slots.size()));
  if (count == 0) return {};
  if (request.range > 0.0f && request.position &&
      SlotDistance(*request.position, request.listener) > request.range) {
    return {};
  }
  if (request.owner) {
    for (int i = 0; i < count; ++i) {
      const SoundSlot& s = slots[i];
      if (s.owner != request.owner) continue;
      const bool same_loop =
          s.playing && s.looping && request.loop && s.soundName == request.soundName;
      return same_loop ? SlotChoice{i, true} : SlotChoice{i, false};
    }
  }
  for (int i = 0; i < count; ++i) {
    if (!slots[i].playing) return {i, false};
  }
  int oldest = -1;
  for (int i = 0; i < count; ++i) {
    if (slots[i].looping) continue;
    if (oldest < 0 || static_cast<int32_t>(slots[i].startMs - slots[oldest].startMs) < 0) {
      oldest = i;
    }
  }
  return {oldest, false};
}

float RolloffForMaxDistance(std::optional<float> max_distance, float reference) {
  if (!max_distance || !std::isfinite(*max_distance) || *max_distance <= reference) return 0.0f;
  return static_cast<float>(reference * 99.00000223517424 / (*max_distance - reference));
}

}  // namespace zy
