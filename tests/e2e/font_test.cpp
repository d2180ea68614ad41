// Fonts in the real client under Xvfb: a font generated from the DejaVu
// Sans family shows its glyphs on a screen quad where its glyph table says
// (and nothing below the last line), its export writes the ".zyf" and the
// two JPEGs, and importing it under a new name gives the same table and,
// within JPEG's loss, the same atlas. Missing, damaged and escaping files
// and unknown fonts are logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/screenshot_pixels.hpp"
#include "platform/text.hpp"
#include "render/font/font.hpp"

namespace zy::e2e {
namespace {

// Atlas side in pixels, the 512 passed to GenerateInGameFont; LitPixels and GlyphCell scale by it.
constexpr int kFontAtlas = 512;

// The custom pipeline is replaced by an orthographic view, a clear, the named screen quad and a
// buffer swap, so the quad alone fills the window.
std::string FontQuadPipeline(const std::string& quad) {
  return "ClearCustomRenderPipeline() AddRenderPipelineEvent(SetViewToOrtho) "
         "AddRenderPipelineEvent(Clear) AddRenderPipelineEvent(DrawScreenQuad," +
         quad + ") AddRenderPipelineEvent(SwapBuffers)\n";
}

// The exported record is read back through the engine's own serializer; null means the file would
// not open or did not deserialize, which the test turns into an assertion.
std::unique_ptr<CZyFont> ReadFontRecord(const std::filesystem::path& path) {
  ZyFileIO file;
  if (!file.Open(nullptr, true, Utf8ToUtf16(path.string()), ZyFileIO::kRead)) return nullptr;
  auto font = std::make_unique<CZyFont>();
  if (!font->Serialize(file)) return nullptr;
  return font;
}

// The atlas fills the 640 x 480 window.
struct AtlasRect {
  double x0, y0, x1, y1;  // atlas pixels
};

// Atlas pixels map to the window at 640/512 across and 480/512 down, so x0 = 256 gives column 320;
// the rectangle is clipped to the screenshot and a pixel counts when its brightest channel exceeds
// 120.
int LitPixels(const Screenshot& shot, const AtlasRect& rect) {
  const int sx0 = int(rect.x0 * 640 / kFontAtlas), sx1 = int(rect.x1 * 640 / kFontAtlas);
  const int sy0 = int(rect.y0 * 480 / kFontAtlas), sy1 = int(rect.y1 * 480 / kFontAtlas);
  int lit = 0;
  for (int y = std::max(sy0, 0); y < std::min(sy1, shot.Height()); ++y) {
    for (int x = std::max(sx0, 0); x < std::min(sx1, shot.Width()); ++x) {
      const Rgb p = shot.At(x, y);
      lit += std::max({p[0], p[1], p[2]}) > 120;
    }
  }
  return lit;
}

// u and v are fractions of the atlas: u = 0.25 starts the cell at pixel 128, which is one glyph
// width wide and one line high.
AtlasRect GlyphCell(const CZyFont& font, char16_t c) {
  const GlyphEntry& g = font.Glyph(c);
  return {g.u * kFontAtlas, g.v * kFontAtlas, g.u * kFontAtlas + g.width,
          g.v * kFontAtlas + font.lineHeight};
}

class FontClientTest : public ClientTest {
 protected:
  ScopedNoLeakCheck m_noLeakCheck;
};

TEST_F(FontClientTest, GeneratedAtlasShowsItsGlyphsAndSurvivesExportAndImport) {
  // The font is generated, exported and shown at start-up; at 400 ms the exported file is imported
  // as Copy, exported again and shown, and a screenshot is saved after each.
  Run("GenerateInGameFont(TestFont,512,20,DejaVu Sans,ENGLISH)\n"
      "ExportFont(TestFont) CreateScreenQuad(atlas,TestFont) " + FontQuadPipeline("atlas") +
      "@300 SaveScreenshot(atlas.png)\n"
      "@400 ImportFont(TestFont.zyf,Copy) ExportFont(Copy) CreateScreenQuad(copy,Copy) " +
      FontQuadPipeline("copy") +
      "@700 SaveScreenshot(copy.png)\n"
      "@800 QuitApp()\n");
  EXPECT_TRUE(m_run.HasLine("Successfully created font texture:DejaVu Sans")) << m_run.log;
  EXPECT_EQ(m_run.log.find("Font family not installed"), std::string::npos);
  const std::filesystem::path folder = m_run.folder;
  EXPECT_TRUE(std::filesystem::exists(folder / "Images" / "TestFont.jpg"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Images" / "A_TestFont.jpg"));
  // The imported font keeps its images: exported again under its new name.
  EXPECT_TRUE(std::filesystem::exists(folder / "Images" / "Copy.jpg"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Images" / "A_Copy.jpg"));
  EXPECT_EQ(m_run.log.find("ExportFont has no atlas images"), std::string::npos);
  const auto font = ReadFontRecord(folder / "Assets" / "TestFont.zyf");
  const auto copy = ReadFontRecord(folder / "Assets" / "Copy.zyf");
  ASSERT_TRUE(font && copy) << m_run.log;
  // The table holds 256 entries for ENGLISH, of which more than 200 are real glyphs.
  EXPECT_EQ(font->glyphs.size(), 256u);  // ENGLISH only
  EXPECT_GT(font->glyphCount, 200);
  EXPECT_EQ(copy->name, u"Copy");
  EXPECT_EQ(copy->lineHeight, font->lineHeight);
  ASSERT_EQ(copy->glyphs.size(), font->glyphs.size());
  for (size_t c = 0; c < font->glyphs.size(); ++c) {
    EXPECT_EQ(copy->glyphs[c].width, font->glyphs[c].width) << c;
    EXPECT_EQ(copy->glyphs[c].u, font->glyphs[c].u) << c;
  }

  Screenshot atlas(m_run.userFolder / "atlas.png");
  Screenshot imported(m_run.userFolder / "copy.png");
  ASSERT_TRUE(atlas.Valid() && imported.Valid()) << m_run.log;
  // The original table locates the glyphs in both pictures, which holds because the copy's widths
  // and offsets were checked equal.
  for (char16_t c : std::u16string(u"AMW#g@")) {
    EXPECT_GT(LitPixels(atlas, GlyphCell(*font, c)), 4) << char(c);
    EXPECT_GT(LitPixels(imported, GlyphCell(*font, c)), 4) << char(c);
  }
  // The region starts four pixels under the last line; requiring more than 40 pixels of height
  // keeps an empty count meaningful.
  const AtlasRect below{0, font->penY + font->lineHeight + 4, kFontAtlas, kFontAtlas};
  ASSERT_LT(below.y0, kFontAtlas - 40);
  EXPECT_EQ(LitPixels(atlas, below), 0);
  // Every third pixel both ways gives 214 × 160 = 34,240 samples; a mean channel difference under
  // 6 out of 255 allows for JPEG loss.
  long difference = 0, samples = 0;
  for (int y = 0; y < 480; y += 3) {
    for (int x = 0; x < 640; x += 3, ++samples) {
      const Rgb a = atlas.At(x, y), b = imported.At(x, y);
      for (int i = 0; i < 3; ++i) difference += std::abs(a[i] - b[i]);
    }
  }
  EXPECT_LT(double(difference) / double(samples * 3), 6.0);
}

TEST_F(FontClientTest, MissingBadAndEscapingFilesAndUnknownNamesAreLogged) {
  ClientRunOptions options;
  options.files["Assets/Bad.zyf"] = std::string("\x02\x00\x00\x00\xff\xff\xff\x7f", 8);
  Run("ImportFont(Missing.zyf)\n"
      "ImportFont(Bad.zyf)\n"
      "ImportFont(..\\Escape.zyf)\n"
      "ExportFont(Nobody)\n"
      "GenerateInGameFont(Small,8,20,DejaVu Sans,ENGLISH)\n"
      "GenerateInGameFont(Other,64,12,No Such Family Zz,ENGLISH)\n"
      "QuitApp()\n",
      options);
  EXPECT_TRUE(m_run.HasLine("About to import font from file:Assets\\Missing.zyf")) << m_run.log;
  EXPECT_TRUE(m_run.HasLine("Cannot find font file to import:Assets\\Missing.zyf"));
  EXPECT_TRUE(m_run.HasLine("Could not import font from file:Missing.zyf"));
  EXPECT_TRUE(m_run.HasLine("Could not import font from file:Bad.zyf"));
  EXPECT_TRUE(m_run.HasLine("ImportFont refused a file outside the asset folder:..\\Escape.zyf"));
  EXPECT_TRUE(m_run.HasLine("Could not find font:Nobody"));
  // Size 8 is below the minimum of 16, so this font is refused.
  EXPECT_TRUE(m_run.HasLine("Font atlas size out of range (16 to the largest texture size): 8"));
  // An unknown family still yields a texture, made with the default typeface.
  EXPECT_TRUE(
      m_run.HasLine("Font family not installed, using the default typeface instead:No Such Family Zz"));
  EXPECT_TRUE(m_run.HasLine("Successfully created font texture:No Such Family Zz"));
}

}  // namespace
}  // namespace zy::e2e
