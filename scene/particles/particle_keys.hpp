// The values of a particle at an age, interpolated between the ageing keys
// around it. Keys are taken in list order, as the file gives them.
#pragma once

#include <array>
#include <cstdint>

#include "scene/particles/particle_system.hpp"

namespace zy {

using ParticleValues = std::array<float, 12>;

// Indices of the twelve values.
inline constexpr int kParticleRotation = 0;
inline constexpr int kParticleOffset = 3;
inline constexpr int kParticleScale = 6;
inline constexpr int kParticleColour = 9;

// False when the particle has outlived its keys (no key with a time that is
// not 0 and not below the age). Before the first key's time (a list that
// does not start at 0) the first key's values hold.
bool ParticleValuesAt(const ParticleKeyTable& keys, int64_t age_ms, ParticleValues& out);

// The last key's time: how long a particle lives.
int32_t ParticleLifeMs(const ParticleKeyTable& keys);

}  // namespace zy
