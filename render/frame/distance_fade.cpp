// Additive materials fade by darkening (diffuse and emission, all four
// components); the others by their diffuse alpha.
#include "render/frame/distance_fade.hpp"

#include <cmath>

#include "scene/records/material.hpp"

namespace zy {
namespace {

Rgba Scaled(const Rgba& c, float f) { return {c[0] * f, c[1] * f, c[2] * f, c[3] * f}; }

}  // namespace

FadeOutcome ApplyDistanceFade(const ZyMaterial& material, float distance,
                              MaterialColorValues& color) {
  if (!(material.fadeEnd > 0.0f)) return FadeOutcome::kUnchanged;
  if (std::isnan(distance)) return FadeOutcome::kDropped;
  const float a = distance - material.fadeStart;
  const float b = material.fadeEnd - material.fadeStart;
  if (a <= 0.0f) return FadeOutcome::kUnchanged;
  if (a >= b) return FadeOutcome::kDropped;  // here b > 0: no division by zero below
  const float f = 1.0f - a / b;
  const MaterialColorValues& authored = material.color;
  if (color.blendMode == kBlendModeAdd) {
    color.diffuse = Scaled(authored.diffuse, f);
    color.emission = Scaled(authored.emission, f);
  } else {
    color.diffuse[3] = authored.diffuse[3] * f;
  }
  return FadeOutcome::kFaded;
}

}  // namespace zy
