// LIGHT modifier lights.
#include "scene/modifier/modifier_light.hpp"

namespace zy {
namespace {

// Emission is this share of the diffuse colour, so rgb {1, 0.5, 0} gives an emission of {0.25,
// 0.125, 0}.
constexpr float kModifierAmbientShare = 0.25f;

void SetModifierLightRange(ZyLight& light, float range) {
  // A w of 1 makes the light positional and a w of 0 makes it directional, so any range of 0 or
  // below gives a directional light.
  light.position[3] = range > 0.0f ? 1.0f : 0.0f;
  light.range = range;
}

}  // namespace

void AdjustModifierLight(ZyLight& light, const LightValues& values, bool with_range,
                         uint32_t now_ms) {
  const auto& rgb = values.rgb;
  if (with_range) SetModifierLightRange(light, values.range);
  light.material.SetDiffuse(rgb[0], rgb[1], rgb[2], 1.0f);
  light.material.SetEmission(rgb[0] * kModifierAmbientShare, rgb[1] * kModifierAmbientShare,
                             rgb[2] * kModifierAmbientShare, 1.0f);
  light.material.UpdateEffectiveColor(now_ms);
}

std::unique_ptr<ZyLight> MakeModifierLight(const LightValues& values, uint32_t now_ms) {
  auto light = std::make_unique<ZyLight>(now_ms);
  // The light starts at the origin with w 0, and the range applied by AdjustModifierLight then
  // sets w.
  light->position = {0.0f, 0.0f, 0.0f, 0.0f};
  AdjustModifierLight(*light, values, true, now_ms);
  return light;
}

}  // namespace zy
