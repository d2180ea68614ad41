// Atlas layout with a painter of fixed boxes: where glyphs land, line
// breaks at the atlas width, a full atlas (nothing drawn outside it, the
// rest without glyphs), zero-width glyphs, and the alpha image's passes.
#include <gtest/gtest.h>

#include "render/font/font.hpp"
#include "ui/fake_glyph_painter.hpp"
#include "ui/font/font_generator.hpp"
#include "ui/font/font_layout.hpp"

namespace zy {
namespace {

using testing::BoxGlyphPainter;

FontRequest BoxFontRequest(int atlas, AtlasPlan plan) {
  FontRequest request;
  request.name = u"Box";
  request.atlasSize = atlas;
  request.size = 10;
  request.effect = 99;  // no effect passes
  request.plan = std::move(plan);
  return request;
}

AtlasPlan CodesPlan(uint32_t first, uint32_t end) { return AtlasPlan{{{first, end}}, u""}; }

TEST(FontLayoutTest, RangeGlyphsSitAfterTheMarginWithTwoPixelsEachSide) {
  BoxGlyphPainter painter(6, 10);
  GeneratedFont made = GenerateFontImages(BoxFontRequest(64, CodesPlan('A', 'C')), painter);
  const CZyFont& font = *made.font;
  // pen starts at the margin (4) and moves margin + 2 before each glyph.
  EXPECT_FLOAT_EQ(font.Glyph(u'A').u * 64, 8.0f);
  EXPECT_FLOAT_EQ(font.Glyph(u'A').v, 0.0f);
  EXPECT_FLOAT_EQ(font.Glyph(u'A').width, 10.0f);
  // after A: + w + 2, then + margin + 2.
  EXPECT_FLOAT_EQ(font.Glyph(u'B').u * 64, 8.0f + 6 + 2 + 6);
  EXPECT_EQ(font.glyphCount, 2);
  EXPECT_FLOAT_EQ(font.lineHeight, 12.0f);
  EXPECT_EQ(font.Glyph(u'C').width, 0.0f);
  EXPECT_EQ(font.recordGlyphs, 0);
}

TEST(FontLayoutTest, AGlyphPastTheAtlasWidthStartsANewLine) {
  BoxGlyphPainter painter(10, 10);
  // 64 wide: x = 10, 28, 46, then 64 + 10 + margin > 64: a new line.
  GeneratedFont made = GenerateFontImages(BoxFontRequest(64, CodesPlan('a', 'e')), painter);
  const CZyFont& font = *made.font;
  EXPECT_FLOAT_EQ(font.Glyph(u'c').v, 0.0f);
  EXPECT_FLOAT_EQ(font.Glyph(u'd').v * 64, 12.0f);
  EXPECT_FLOAT_EQ(font.Glyph(u'd').u * 64, 2.0f);  // pen at the margin, cell 2 to its left
}

TEST(FontLayoutTest, AFullAtlasPlacesNothingOutsideItAndLeavesTheRestWithoutGlyphs) {
  BoxGlyphPainter painter(10, 10);
  // Two ranges: the second must not draw below the atlas either.
  AtlasPlan plan{{{1, 200}, {300, 320}}, u"xyz"};
  GeneratedFont made = GenerateFontImages(BoxFontRequest(32, plan), painter);
  const CZyFont& font = *made.font;
  ASSERT_FALSE(painter.draws.empty());
  for (const auto& draw : painter.draws) {
    EXPECT_LE(draw.x + 10 + font.glyphMargin, 32) << int(draw.c);
    EXPECT_LE(draw.y + font.lineHeight, 32.0f) << int(draw.c);
  }
  int placed = 0;
  for (char16_t c = 1; c < 320; ++c) placed += font.Glyph(c).width > 0;
  EXPECT_EQ(placed, font.glyphCount);
  EXPECT_EQ(font.Glyph(u'x').width, 0.0f);
  EXPECT_EQ(font.Glyph(310).width, 0.0f);
  EXPECT_LT(font.glyphCount, 199);
}

TEST(FontLayoutTest, ZeroWidthGlyphsKeepTheirPaddingAndTakeNoRoomOfTheirOwn) {
  BoxGlyphPainter painter(6, 10);
  painter.SetWidth(u'B', 0);
  GeneratedFont made = GenerateFontImages(BoxFontRequest(64, CodesPlan('A', 'D')), painter);
  const CZyFont& font = *made.font;
  EXPECT_FLOAT_EQ(font.Glyph(u'B').width, 4.0f);
  EXPECT_FLOAT_EQ((font.Glyph(u'C').u - font.Glyph(u'B').u) * 64, 0 + 2 + 4 + 2);
}

TEST(FontLayoutTest, ExtraCharactersArePlacedOnceWithOnePixelEachSide) {
  BoxGlyphPainter painter(6, 10);
  GeneratedFont made = GenerateFontImages(BoxFontRequest(64, AtlasPlan{{}, u"abca"}), painter);
  const CZyFont& font = *made.font;
  EXPECT_EQ(font.glyphCount, 3);
  EXPECT_FLOAT_EQ(font.Glyph(u'a').u * 64, 8.0f);  // pen 4 + 4 + 1, cell 1 to its left
  EXPECT_FLOAT_EQ(font.Glyph(u'a').width, 8.0f);
  EXPECT_FLOAT_EQ(font.lineHeight, 11.0f);
  // after a: + margin + w, then + margin + 1.
  EXPECT_FLOAT_EQ(font.Glyph(u'b').u * 64, 8.0f + 4 + 6 + 4 + 1);
}

TEST(FontLayoutTest, EnglishSkipsCodeZeroAndLanguagesMapToTheirRanges) {
  EXPECT_EQ(LanguageRange(1).first, 0u);
  EXPECT_EQ(LanguageRange(1).end, 256u);
  EXPECT_EQ(LanguageRange(2).first, 19968u);
  EXPECT_EQ(LanguageRange(12).end, 6143u);
  EXPECT_EQ(LanguageRange(0).end, 0u);
  EXPECT_EQ(LanguageRange(13).end, 0u);
  BoxGlyphPainter painter(1, 4);
  GeneratedFont made = GenerateFontImages(BoxFontRequest(512, AtlasPlan{{LanguageRange(1)}, u""}), painter);
  EXPECT_EQ(made.font->Glyph(0).width, 0.0f);
  EXPECT_EQ(made.font->glyphCount, 255);
}

// Border effects draw grey passes at the four diagonal offsets before the
// white body; the colour image has the text colour on the effect colour.
TEST(FontLayoutTest, AlphaImageHasTheEffectPassesAndTheWhiteBody) {
  BoxGlyphPainter painter(6, 10);
  FontRequest request = BoxFontRequest(64, CodesPlan('A', 'B'));
  request.effect = 0;  // BLACKBORDER
  request.intensity = 0.8f;
  request.textColour = {200, 100, 50};
  request.effectColour = {0, 0, 30};
  GeneratedFont made = GenerateFontImages(request, painter);
  // A is drawn at (10, 0): colour pass, four border passes, body.
  ASSERT_EQ(painter.draws.size(), 6u);
  EXPECT_EQ(painter.draws[1].x, 9);
  EXPECT_EQ(painter.draws[1].y, 1);
  EXPECT_EQ(painter.draws[5].x, 10);
  EXPECT_EQ(made.font->drawOffsetX, 0);
  EXPECT_EQ(made.alpha.At(12, 5).r, 255);
  EXPECT_EQ(made.alpha.At(9, 10).r, 204);  // only the (-1, +1) pass reaches here
  EXPECT_EQ(made.alpha.At(40, 40).r, 0);
  EXPECT_EQ(made.colour.At(12, 5).r, 200);
  EXPECT_EQ(made.colour.At(40, 40).b, 30);
  const std::vector<uint8_t> rgba = AtlasPixels(made.colour, made.alpha);
  EXPECT_EQ(rgba[(5 * 64 + 12) * 4 + 3], 255);
  EXPECT_EQ(rgba[(5 * 64 + 12) * 4 + 1], 100);
}

}  // namespace
}  // namespace zy
