// Glyph placement in the atlas.
#include "ui/font/font_layout.hpp"

#include <array>
#include <unordered_set>

#include "render/font/font.hpp"
#include "ui/font/glyph_painter.hpp"

namespace zy {

GlyphRange LanguageRange(int language) {
  // Indexed by language keyword id, and id 0 has an empty range.
  static constexpr std::array<GlyphRange, 13> kRanges = {{
      {0, 0},         {0, 256},       {19968, 40891}, {1536, 1791}, {4608, 4991},
      {1328, 1423},   {2432, 2559},   {880, 1023},    {2688, 2815}, {2560, 2687},
      {1424, 1535},   {3200, 3327},   {6016, 6143},
  }};
  // A negative or too-large id gives an empty range, so the layout adds nothing for it.
  if (language < 0 || size_t(language) >= kRanges.size()) return {};
  return kRanges[size_t(language)];
}

namespace {

// Range glyphs pad their cell by 2 pixels each side, extra characters by 1.
struct GlyphPass {
  CZyFont& font;
  GlyphPainter& painter;
  FontCanvas& canvas;
  Rgb8 colour;

  // A cell fits when the bottom of its row is within the atlas height and its right edge is within
  // the width.
  bool Fits(int width) const {
    return font.penY + font.lineHeight <= float(font.atlasHeight) &&
           font.glyphMargin + font.penX + width <= font.atlasWidth;
  }

  // False when the glyph does not fit in the atlas.
  bool Place(char16_t c, int pad) {
    // The pen moves past the margin and the left padding before the glyph is measured. The
    // recorded cell therefore starts `pad` pixels before the drawn glyph.
    font.penX += font.glyphMargin + pad;
    const GlyphSize size = painter.Measure(c);
    font.lastGlyphWidth = size.width;
    font.lastGlyphHeight = size.height;
    // The first glyph measured fixes the row height. It is not reset between passes, so every pass
    // wraps at the same rows.
    if (font.lineHeight == 0) font.lineHeight = float(size.height + pad);
    // Wraps to a new row when the glyph would run past the right edge. The height check in Fits
    // then decides whether the new row still fits.
    if (font.glyphMargin + font.penX + size.width > font.atlasWidth) {
      font.penX = font.glyphMargin;
      font.penY += int32_t(font.lineHeight);
    }
    if (!Fits(size.width)) return false;
    painter.Draw(c, font.penX + font.drawOffsetX, font.penY + font.drawOffsetY, canvas, colour);
    if (font.recordGlyphs) Record(c, size.width, pad);
    // A range glyph advances by its width plus 2. An extra character advances by the margin plus
    // its width.
    font.penX += pad == 2 ? size.width + 2 : font.glyphMargin + size.width;
    return true;
  }

  void Record(char16_t c, int width, int pad) {
    // A character outside the table is drawn but not recorded or counted.
    if (c >= font.glyphs.size()) return;
    ++font.glyphCount;
    const float atlas = font.AtlasSize();
    // The position is stored as a fraction of the atlas size, and the width in pixels with both
    // pads included. For example, width 10 with pad 2 stores 14, starting at penX - 2.
    font.glyphs[c] = {float(font.penX - pad) / atlas, float(font.penY) / atlas,
                      float(width + 2 * pad)};
  }
};

}  // namespace

void LayOutGlyphs(CZyFont& font, const AtlasPlan& plan, GlyphPainter& painter, FontCanvas& canvas,
                  Rgb8 colour) {
  if (font.atlasWidth <= 0 || font.atlasHeight <= 0) return;
  GlyphPass pass{font, painter, canvas, colour};
  font.penX = font.glyphMargin;
  font.penY = 0;
  for (const GlyphRange& range : plan.ranges) {
    // Codes above 0xFFFF are never placed. A glyph that does not fit ends only its own range, and
    // the next range still tries.
    for (uint32_t code = range.first; code < range.end && code <= 0xFFFF; ++code) {
      if (code != 0 && !pass.Place(char16_t(code), 2)) break;
    }
  }
  std::unordered_set<char16_t> seen;
  for (char16_t c : plan.extras) {
    // A repeated extra character is placed once.
    if (!seen.insert(c).second) continue;
    if (!pass.Place(c, 1)) break;
  }
}

}  // namespace zy
