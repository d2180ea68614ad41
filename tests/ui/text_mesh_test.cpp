// Text meshes on a hand-made font (every letter 10 wide with the margin of
// 4, so letters advance 6; a space advances 4): line breaks by escape and
// by wrapping, tab stops, alignment, and characters without glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "render/font/font.hpp"
#include "support/captured_log.hpp"
#include "ui/font/text_mesh.hpp"

namespace zy {
namespace {

// Builds a glyph table of 256 entries in which each letter a to z is 10 wide with its own 10-pixel
// cell along the top of a 256 by 256 atlas, and space and underscore sit halfway down. The tests
// then read quads, texture coordinates and line counts back from BuildTextMesh and TextLineWidth.
// Each quad fills 20 floats of the vertex array (four vertices of five floats), so QuadAt takes
// the first two floats of vertex 0 and of vertex 2 as opposite corners. Each test builds its own
// LetterFont, so the glow test's change to effectMode reaches no other test.
void FillLetterFont(CZyFont& font) {
  font.name = u"Letters";
  font.atlasWidth = font.atlasHeight = 256;
  font.lineHeight = 12;
  font.glyphs.assign(256, GlyphEntry{});
  for (char16_t c = u'a'; c <= u'z'; ++c) font.glyphs[c] = {float(c - u'a') * 10 / 256, 0, 10};
  font.glyphs[u' '] = {0, 0.5f, 8};
  font.glyphs[u'_'] = {0.1f, 0.5f, 10};
}

// A font built fresh for each test.
struct LetterFont : CZyFont {
  LetterFont() { FillLetterFont(*this); }
};

struct QuadBox {
  float x0, y0, x1, y1;
};

QuadBox QuadAt(const CZyMesh& mesh, size_t quad) {
  const float* v = &mesh.vertices[quad * 20];
  return {v[0], v[1], v[10], v[11]};
}

size_t QuadCount(const CZyMesh& mesh) { return mesh.vertices.size() / 20; }

TextStyle Wrap(float width, float alignment = 0) {
  TextStyle style;
  style.wrapWidth = width;
  style.alignment = alignment;
  return style;
}

TEST(TextMeshTest, EachCharacterIsAQuadOfFourVerticesAndSixIndices) {
  const LetterFont font;
  const TextMesh text = BuildTextMesh(&font, u"ab", Wrap(1000));
  ASSERT_EQ(text.mesh->vertexCount, 8);
  EXPECT_EQ(text.mesh->format->stride, 5);
  EXPECT_EQ(text.mesh->indices.type, kIndexType32);
  EXPECT_EQ(text.mesh->indices.indices32,
            (std::vector<uint32_t>{0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6}));
  const QuadBox b = QuadAt(*text.mesh, 1);
  // b's pen sits at 6, which is a's advance. The quad begins the margin of 4 left of the pen and
  // spans the full glyph width of 10, so it runs from 2 to 12, and its bottom is one line height,
  // 12, down.
  EXPECT_FLOAT_EQ(b.x0, 6 - 4);
  EXPECT_FLOAT_EQ(b.x1, 6 - 4 + 10);
  EXPECT_FLOAT_EQ(b.y1, 12);
  // texture coordinates: b's cell, line height tall.
  EXPECT_FLOAT_EQ(text.mesh->vertices[20 + 3], 10.0f / 256);
  // Offset 13 is vertex 2's u (10 + 3), the right edge of b's cell at 20/256. Offset 14 is its v:
  // the line height over the atlas height, 12/256.
  EXPECT_FLOAT_EQ(text.mesh->vertices[20 + 13], 20.0f / 256);
  EXPECT_FLOAT_EQ(text.mesh->vertices[20 + 14], 12.0f / 256);
  EXPECT_EQ(text.mesh->material->slots[0].textureName, u"Letters");
  EXPECT_EQ(text.mesh->material->color.blendMode, 1);
}

TEST(TextMeshTest, BackslashNStartsASecondLine) {
  const LetterFont font;
  const TextMesh text = BuildTextMesh(&font, u"a\\nb", Wrap(1000));
  EXPECT_EQ(text.lines, 2);
  ASSERT_EQ(QuadCount(*text.mesh), 2u);
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 1).y0, 12);
  // The new line restarts the pen at 0, so b's quad starts at the margin, -4, one line height
  // down.
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 1).x0, -4);
}

TEST(TextMeshTest, BackslashTMovesThePenToTheTabStop) {
  const LetterFont font;
  const TextMesh text = BuildTextMesh(&font, u"\\t120 x", Wrap(1000));
  ASSERT_EQ(QuadCount(*text.mesh), 1u);
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 0).x0 + 4, 120);
  // Sixty nines lie beyond float range; the test asks only that the single quad's position stays
  // finite.
  const TextMesh far = BuildTextMesh(&font, u"\\t" + std::u16string(60, u'9') + u" x", Wrap(1000));
  ASSERT_EQ(QuadCount(*far.mesh), 1u);
  EXPECT_TRUE(std::isfinite(QuadAt(*far.mesh, 0).x0));
}

// Each line of a word wider than the wrap width has width 0: one
// character, until the rest of the word fits ("def" is 18 wide).
TEST(TextMeshTest, AWordLongerThanTheWrapWidthIsSetOneCharacterPerLine) {
  const LetterFont font;
  EXPECT_FLOAT_EQ(TextLineWidth(font, u"abcdef", 0, 20), 0);
  const TextMesh text = BuildTextMesh(&font, u"abcdef", Wrap(20));
  // After a, "bcdef" is 30 > 20; after b, "cdef" is 24 > 20; after c, "def" is 18 ≤ 20. Three
  // single-letter lines plus one gives 4.
  EXPECT_EQ(text.lines, 4);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(QuadAt(*text.mesh, i).y0, 12.0f * float(i));
    EXPECT_FLOAT_EQ(QuadAt(*text.mesh, i).x0, -4);
  }
  for (size_t i = 3; i < 6; ++i) {
    EXPECT_FLOAT_EQ(QuadAt(*text.mesh, i).y0, 36);
    EXPECT_FLOAT_EQ(QuadAt(*text.mesh, i).x0, -4 + 6.0f * float(i - 3));
  }
}

TEST(TextMeshTest, WrapsAfterTheLastSpaceOrUnderscoreThatFits) {
  const LetterFont font;
  EXPECT_FLOAT_EQ(TextLineWidth(font, u"ab cd ef", 0, 30), 6 * 4 + 4);  // "ab cd"
  // The underscore advances 6 like a letter and stays on the first line: a, b and _ give 18, while
  // "ab_cdef" whole would be 42.
  EXPECT_FLOAT_EQ(TextLineWidth(font, u"ab_cdef", 0, 30), 18);           // "ab_"
  const TextMesh text = BuildTextMesh(&font, u"ab cd ef", Wrap(30));
  EXPECT_EQ(text.lines, 2);
  // The space after the break is skipped: e starts the second line.
  ASSERT_EQ(QuadCount(*text.mesh), 7u);
  // Seven quads for eight characters: the space inside the first line still gets a quad, so e is
  // quad 5 (a, b, space, c, d, e).
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 5).y0, 12);
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 5).x0, -4);
}

TEST(TextMeshTest, CentredTextSpansHalfItsWidthEachSide) {
  const LetterFont font;
  const TextMesh text = BuildTextMesh(&font, u"abcd", Wrap(1000, 0.5f));
  const float w = 4 * 6;
  ASSERT_EQ(QuadCount(*text.mesh), 4u);
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 0).x0 + 4, -w / 2);  // the pen starts at -w/2
  // d's pen is -12 + 3 * 6 = 6, and its quad runs from 6 - 4 = 2 to 2 + 10 = 12. Because the
  // margin past the pen matches the advance, the text ends at +w/2.
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 3).x1, w / 2);
  EXPECT_FLOAT_EQ(text.mesh->bounds.max.x, w / 2);
}

TEST(TextMeshTest, ACharacterWithoutAGlyphTakesNoRoom) {
  const LetterFont font;
  const TextMesh text = BuildTextMesh(&font, u"a\u00e9b\u4e00", Wrap(1000));
  ASSERT_EQ(QuadCount(*text.mesh), 4u);
  // é has a default entry of width 0 and moves the pen by nothing, so b lands at 6 - 4 = 2, as if
  // é were absent.
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 1).x1 - QuadAt(*text.mesh, 1).x0, 0);
  EXPECT_FLOAT_EQ(QuadAt(*text.mesh, 2).x0, 6 - 4);
}

TEST(TextMeshTest, GlowFontsDrawAddedAndNoFontGivesAnEmptyMeshAndALogLine) {
  LetterFont font;
  font.effectMode = kFontEffectModeGlow;
  EXPECT_EQ(BuildTextMesh(&font, u"a", Wrap(100)).mesh->material->color.blendMode, 2);
  testing::CapturedLog log;
  // A null font still returns a mesh object, with no vertices; the log created just before records
  // the error line.
  const TextMesh none = BuildTextMesh(nullptr, u"abc", Wrap(100));
  EXPECT_TRUE(none.mesh->vertices.empty());
  EXPECT_TRUE(log.Contains(u"CZyMesh error : Font system not initialized"));
}

}  // namespace
}  // namespace zy
