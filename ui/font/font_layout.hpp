// The atlas layout of a font: one pass places every glyph of the language
// ranges and then the extra characters in reading order on the canvas,
// wrapping at the atlas width. A glyph is drawn only when its cell lies
// wholly inside the atlas; once one does not fit, the rest of its range
// (or of the extra characters) is left out. The pass that records fills
// the glyph table; the effect passes repeat the same layout at an offset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/font/font_canvas.hpp"

namespace zy {

class CZyFont;
class GlyphPainter;

// Code units from `first` up to but not including `end`; code 0 is skipped.
struct GlyphRange {
  uint32_t first = 0;
  uint32_t end = 0;
};

// The range of a language keyword id (NONE and unknown ids: empty).
GlyphRange LanguageRange(int language);

struct AtlasPlan {
  std::vector<GlyphRange> ranges;
  std::u16string extras;  // each distinct character once, after the ranges
};

// One pass from the top-left of the atlas. Draws at the font's draw offset;
// records table entries and the glyph count while font.recordGlyphs is set.
void LayOutGlyphs(CZyFont& font, const AtlasPlan& plan, GlyphPainter& painter, FontCanvas& canvas,
                  Rgb8 colour);

}  // namespace zy
