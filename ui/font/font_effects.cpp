// The effect table.
#include "ui/font/font_effects.hpp"

#include "render/font/font.hpp"

namespace zy {

// The border is four one-pixel diagonal passes. The shadow adds a fifth pass two pixels right and
// two down. Glow has no passes and its own mode. An unknown effect gives plain text in the normal
// mode.
FontEffectPlan PlanFontEffect(int32_t effect) {
  const std::vector<PassOffset> border = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  std::vector<PassOffset> shadow = border;
  shadow.push_back({2, 2});
  switch (effect) {
    case kFontBlackBorder: return {false, border, kFontEffectModeNormal};
    case kFontBlackBorderBold: return {true, border, kFontEffectModeNormal};
    case kFontGlow: return {false, {}, kFontEffectModeGlow};
    case kFontDropShadow: return {false, shadow, kFontEffectModeNormal};
    case kFontDropShadowBold: return {true, shadow, kFontEffectModeNormal};
    default: return {false, {}, kFontEffectModeNormal};
  }
}

}  // namespace zy
