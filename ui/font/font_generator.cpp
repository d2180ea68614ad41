// The colour and alpha passes of font generation.
#include "ui/font/font_generator.hpp"

#include <algorithm>

#include "ui/font/font_effects.hpp"

namespace zy {
namespace {

// The table starts with kFontTableSize empty entries and recording switched on, so the first
// layout pass fills it. The atlas is square.
std::unique_ptr<CZyFont> NewGeneratedFont(const FontRequest& request, int32_t effect_mode) {
  auto font = std::make_unique<CZyFont>();
  font->name = request.name;
  font->effectMode = effect_mode;
  font->atlasWidth = request.atlasSize;
  font->atlasHeight = request.atlasSize;
  font->requestedSize = request.size;
  font->recordGlyphs = 1;
  font->glyphs.assign(size_t(kFontTableSize), GlyphEntry{});
  return font;
}

uint8_t IntensityGrey(float intensity) {
  // Clamps to 0..1 and truncates after scaling, so 0.8 gives 204 and 1.5 gives 255.
  return uint8_t(std::clamp(intensity, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

GeneratedFont GenerateFontImages(const FontRequest& request, GlyphPainter& painter) {
  const FontEffectPlan effect = PlanFontEffect(request.effect);
  const int size = request.atlasSize;
  // The colour image starts filled with the effect colour, and the alpha image starts black.
  GeneratedFont out{NewGeneratedFont(request, effect.effectMode),
                    FontCanvas(size, size, request.effectColour), FontCanvas(size, size, {})};
  CZyFont& font = *out.font;
  LayOutGlyphs(font, request.plan, painter, out.colour, request.textColour);
  // Only the colour pass records. The later passes repeat the same positions and must not
  // overwrite the table or the glyph count.
  font.recordGlyphs = 0;
  const uint8_t grey = IntensityGrey(request.intensity);
  // Each effect pass is drawn in grey at its offset before the body. The body drawn later in white
  // lands on top of it.
  for (const PassOffset& offset : effect.passes) {
    font.drawOffsetX = offset.x;
    font.drawOffsetY = offset.y;
    LayOutGlyphs(font, request.plan, painter, out.alpha, {grey, grey, grey});
  }
  // The offset goes back to zero so that the body's alpha lines up with the cells the table
  // recorded.
  font.drawOffsetX = 0;
  font.drawOffsetY = 0;
  LayOutGlyphs(font, request.plan, painter, out.alpha, {255, 255, 255});
  return out;
}

std::vector<uint8_t> AtlasPixels(const FontCanvas& colour, const FontCanvas& alpha) {
  const std::vector<uint8_t>& rgb = colour.Bytes();
  const std::vector<uint8_t>& grey = alpha.Bytes();
  std::vector<uint8_t> rgba(rgb.size() / 3 * 4);
  for (size_t p = 0, n = rgb.size() / 3; p < n; ++p) {
    rgba[4 * p] = rgb[3 * p];
    rgba[4 * p + 1] = rgb[3 * p + 1];
    rgba[4 * p + 2] = rgb[3 * p + 2];
    // The alpha comes from the red byte of the alpha image's pixel. Pixels that the alpha image
    // lacks get 0.
    rgba[4 * p + 3] = p * 3 < grey.size() ? grey[3 * p] : 0;
  }
  return rgba;
}

}  // namespace zy
