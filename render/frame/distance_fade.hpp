// Distance fade of a material with a fade range: unchanged before the fade
// start, gone beyond the fade end, and in between drawn with its colour
// scaled by f = 1 - (distance - start) / (end - start).
#pragma once

#include "scene/records/material_color.hpp"

namespace zy {

class ZyMaterial;

enum class FadeOutcome { kUnchanged, kFaded, kDropped };

// `color` holds the colour the item would draw (the effective one or an
// item copy); kFaded leaves the faded colour in it. A distance that is not a
// number drops the item.
FadeOutcome ApplyDistanceFade(const ZyMaterial& material, float distance,
                              MaterialColorValues& color);

}  // namespace zy
