// The font effects (BLACKBORDER 0 ... DROPSHADOWBOLD 4): the weight of the
// typeface, the offsets of the effect passes drawn into the alpha image
// before the body, and the effect mode of the font (GLOW is drawn added).
#pragma once

#include <cstdint>
#include <vector>

namespace zy {

enum FontEffect : int32_t {
  kFontBlackBorder = 0,
  kFontBlackBorderBold = 1,
  kFontGlow = 2,
  kFontDropShadow = 3,
  kFontDropShadowBold = 4,
};

struct PassOffset {
  int x = 0;
  int y = 0;
};

struct FontEffectPlan {
  bool bold = false;
  std::vector<PassOffset> passes;
  int32_t effectMode = 1;
};

FontEffectPlan PlanFontEffect(int32_t effect);

}  // namespace zy
