// Making a font's glyph table and its two atlas images from a typeface:
// the colour pass (text colour on the effect colour, recording the table)
// and the alpha pass (the effect passes in grey, then the body in white,
// on black). No GL: the atlas texture is made from the images afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/font/font.hpp"
#include "ui/font/font_canvas.hpp"
#include "ui/font/font_layout.hpp"

namespace zy {

class GlyphPainter;

struct FontRequest {
  std::u16string name;
  int32_t atlasSize = 0;
  int32_t size = 0;
  std::u16string typeface;
  int32_t effect = 0;
  float intensity = 0.8f;
  Rgb8 textColour{255, 255, 255};
  Rgb8 effectColour{0, 0, 0};
  AtlasPlan plan;
};

struct GeneratedFont {
  std::unique_ptr<CZyFont> font;
  FontCanvas colour;
  FontCanvas alpha;
};

GeneratedFont GenerateFontImages(const FontRequest& request, GlyphPainter& painter);

// RGBA bytes of the atlas: the colour image's RGB, the alpha image's grey.
std::vector<uint8_t> AtlasPixels(const FontCanvas& colour, const FontCanvas& alpha);

}  // namespace zy
