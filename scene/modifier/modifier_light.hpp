// The light of a LIGHT modifier. Range 0 (the default) makes a directional
// light shining from where it is placed towards the origin, like a sun;
// above 0 a point light fading out over that range. Its ambient part is a
// quarter of its colour.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "scene/records/light.hpp"

namespace zy {

struct LightValues {
  std::array<float, 3> rgb{1.0f, 1.0f, 1.0f};
  float range = 0.0f;
};

std::unique_ptr<ZyLight> MakeModifierLight(const LightValues& values, uint32_t now_ms);
// New colours; the range (and with it the kind of light) only when given.
void AdjustModifierLight(ZyLight& light, const LightValues& values, bool with_range,
                         uint32_t now_ms);

}  // namespace zy
