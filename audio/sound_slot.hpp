// The source slots of the sound system and the choice of a slot for a play
// request, apart from OpenAL so it can be tested as a table.
#pragma once

#include <AL/al.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/matrix4.hpp"

namespace zy {

inline constexpr int kSoundSlotCount = 63;
inline constexpr float kSoundReferenceDistance = 1.0f;

struct SoundSlot {
  ALuint source = 0;
  const void* owner = nullptr;
  std::u16string soundName;
  uint32_t startMs = 0;
  bool looping = false;
  bool playing = false;
  Point3 position;
  float maxDistance = 0.0f;
  float referenceDistance = kSoundReferenceDistance;
  float rolloff = 0.0f;
};

struct SlotRequest {
  std::u16string_view soundName;
  float range = 0.0f;  // the sound's audible range; 0 = unlimited
  bool loop = false;
  std::optional<Point3> position;
  const void* owner = nullptr;
  Point3 listener;
};

struct SlotChoice {
  int slot = -1;          // -1: do not play
  bool moveOnly = false;  // the owner's same looping sound: move slot `slot`
};

// Chooses among the first `usable` slots (see the rules in the .cpp).
SlotChoice ChooseSoundSlot(std::span<const SoundSlot> slots, int usable,
                           const SlotRequest& request);

// The rolloff factor that makes the inverse-distance gain 0.01 at
// `max_distance`; 0 (no attenuation) when there is none or it is not beyond
// the reference distance.
float RolloffForMaxDistance(std::optional<float> max_distance,
                            float reference = kSoundReferenceDistance);

}  // namespace zy
