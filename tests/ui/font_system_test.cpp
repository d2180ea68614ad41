// Font generation, import and the font commands over a recording GL: the
// atlas texture and the font arrive together and replace same-named ones,
// requests out of range and refused files change nothing, the refresh
// hook runs after generation and import, and the command arguments reach
// the painter (typeface, weight) and the font (effect, colours).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/text.hpp"
#include "render/font/font_db.hpp"
#include "render/texture/texture_db.hpp"
#include "render/texture_gl_fixture.hpp"
#include "script/command_clocks.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"
#include "ui/fake_glyph_painter.hpp"
#include "ui/zyf_fixture.hpp"
#include "ui/font/font_commands.hpp"
#include "ui/font/font_system.hpp"

namespace zy {
namespace {

struct PainterRequest {
  std::u16string typeface;
  int size = 0;
  bool bold = false;
};

class FontSystemTest : public ::testing::Test {
 protected:
  // The folder the lambda returns is put before an ImportFont argument, as the failure line
  // "Cannot find font file to import:Assets\\Missing.zyf" in CommandFailuresAreLogged shows.
  FontSystemTest() {
    system.SetRefreshHook([this] { ++refreshes; });
    RegisterFontCommands(commands, system, [] { return std::u16string(u"Assets\\"); });
  }

  // Every request built here has the same size, typeface and character range, so only the name and
  // atlas size differ between tests. The first test expects four glyphs from the range 'A' to 'E'.
  FontRequest BoxRequest(std::u16string name, int atlas = 64) const {
    FontRequest request;
    request.name = std::move(name);
    request.atlasSize = atlas;
    request.size = 10;
    request.typeface = u"Box face";
    request.plan.ranges = {{'A', 'E'}};
    return request;
  }

  // The ofstream is a temporary, so it is flushed and closed at the end of the statement, before
  // any Import reads the file. An empty byte vector still creates an empty file.
  std::u16string TempZyf(const std::string& file, const std::vector<uint8_t>& bytes) const {
    const std::string path = ::testing::TempDir() + file;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return Utf8ToUtf16(path);
  }

  // Members are built in the order they are declared, so gl, textures and fonts exist before
  // system takes references to them.
  testing::TextureGl gl;
  ZyTextureDB textures{gl.gl, gl.cache, gl.caps};
  ZyFontDB fonts;
  // Each painter the system asks for is recorded here, so tests can count painter requests and
  // check the typeface and bold flag a command passed on.
  std::vector<PainterRequest> painted;
  // The factory keeps no state of its own: it records the request and hands back a fresh
  // BoxGlyphPainter on every call.
  ZyFontSystem system{fonts, textures, gl.caps,
                      [this](const std::u16string& typeface, int size, bool bold) {
                        painted.push_back({typeface, size, bold});
                        return std::make_unique<testing::BoxGlyphPainter>(6, 10);
                      }};
  int refreshes = 0;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
};

TEST_F(FontSystemTest, GenerationFilesTheFontAndItsAtlasAndRefreshesTexts) {
  testing::CapturedLog log;
  // The hook set in the constructor counts refreshes, so one successful generation must show
  // exactly one refresh.
  ASSERT_TRUE(system.Generate(BoxRequest(u"Title")));
  const CZyFont* font = fonts.Find(u"Title");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyphCount, 4);
  EXPECT_NE(textures.FindByName(u"Title"), 0u);
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(log.Contains(u"About to create font texture:Box face"));
  EXPECT_TRUE(log.Contains(u"Successfully created font texture:Box face"));
  // A second font of the name replaces the first, atlas included.
  FontRequest bigger = BoxRequest(u"Title", 128);
  // Generating under an existing name must replace the font and its atlas together: one font, one
  // texture, and an atlas 128 wide.
  ASSERT_TRUE(system.Generate(bigger));
  EXPECT_EQ(fonts.Count(), 1u);
  EXPECT_EQ(fonts.Find(u"Title")->atlasWidth, 128);
  // FindByName gives the GL name, and it is compared with 0 above; FindByGlName turns that name
  // into the texture record that holds the width.
  const ZyTexture* atlas = textures.FindByGlName(textures.FindByName(u"Title"));
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->width, 128);
  EXPECT_EQ(textures.Count(), 1u);
  EXPECT_EQ(refreshes, 2);
}

TEST_F(FontSystemTest, RequestsOutOfRangeChangeNothing) {
  ASSERT_TRUE(system.Generate(BoxRequest(u"Title")));
  const CZyFont* before = fonts.Find(u"Title");
  FontRequest tiny = BoxRequest(u"Title", 8);
  FontRequest huge = BoxRequest(u"Title", 8192);  // the driver allows 4096
  FontRequest no_size = BoxRequest(u"Title");
  no_size.size = 0;
  // Each refused request writes exactly one log line. The painter count at the end shows that none
  // of these requests reached the painter.
  for (const FontRequest& request : {tiny, huge, no_size}) {
    testing::CapturedLog log;
    EXPECT_FALSE(system.Generate(request));
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  // Comparing the pointer shows that the first font was neither replaced nor rebuilt by the
  // refused requests.
  EXPECT_EQ(fonts.Find(u"Title"), before);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(painted.size(), 1u);
}

TEST_F(FontSystemTest, ImportReadsTheFileUnderANewNameAndRefreshes) {
  testing::ZyfFixture fixture;
  // Entry 65 is the only glyph the fixture sets here, and its width of 12 is what the imported
  // font must report.
  fixture.entries[65] = {12, 0.25f, 0.5f};
  const std::u16string path = TempZyf("Import.zyf", fixture.Bytes());
  testing::CapturedLog log;
  // The name given to Import overrides the name stored in the file, so the font is listed as Copy
  // and not as Fixture.
  ASSERT_TRUE(system.Import(path, u"Copy"));
  ASSERT_NE(fonts.Find(u"Copy"), nullptr);
  EXPECT_FLOAT_EQ(fonts.Find(u"Copy")->Glyph(65).width, 12);
  EXPECT_EQ(fonts.Find(u"Fixture"), nullptr);
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(log.Contains(u"About to import font from file:" + path));
  // No "Images\Import.jpg" beside the test: the font comes without its atlas.
  EXPECT_TRUE(log.Contains(u"GenerateFontTexture failed, direct file load using LoadTexture:" + path));
}

// Four files are refused: a NaN line height, a file cut to 40 bytes, the stored name "..", and a
// path that no longer exists.
TEST_F(FontSystemTest, RefusedFilesLeaveTheOldFont) {
  ASSERT_TRUE(system.Generate(BoxRequest(u"Fixture")));
  const CZyFont* before = fonts.Find(u"Fixture");
  testing::ZyfFixture nan;
  nan.lineHeight = std::numeric_limits<float>::quiet_NaN();
  testing::ZyfFixture unsafe;
  unsafe.name = u"..";
  const std::vector<uint8_t> good = testing::ZyfFixture{}.Bytes();
  const std::u16string paths[] = {
      TempZyf("Nan.zyf", nan.Bytes()), TempZyf("Short.zyf", {good.begin(), good.begin() + 40}),
      TempZyf("Unsafe.zyf", unsafe.Bytes()), TempZyf("Missing-not-written.zyf", {})};
  // TempZyf always creates the file, so the missing case removes it again before it is imported.
  std::filesystem::remove(Utf16ToUtf8(paths[3]));
  // Import is called with an empty name. The pointer check below then confirms that no refused
  // file replaced or removed the font generated above.
  for (const std::u16string& path : paths) EXPECT_FALSE(system.Import(path, u"")) << Utf16ToUtf8(path);
  EXPECT_EQ(fonts.Find(u"Fixture"), before);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(FontSystemTest, CommandsPassTheirArgumentsOn) {
  // GenerateInGameFont accepts six or five arguments. A "[BOLD]" prefix is taken off the typeface
  // and turns into the bold flag, so both calls paint "Some Face".
  commands.RunText(u"GenerateInGameFont(Plain,64,12,Some Face,ENGLISH,NONE)");
  commands.RunText(u"GenerateInGameFont(Heavy,64,12,[BOLD]Some Face,ENGLISH)");
  // With GLOW the painter is not bold, while DROPSHADOWBOLD below asks for a bold painter. The
  // last argument picks the character set, here GREEK.
  commands.RunText(u"GenerateInGameFontEx(Glow,512,12,Some Face,GLOW,0.5,255,0,0,0,0,255,GREEK)");
  // GenerateFontSpecific takes its characters as a literal list, so ten digits give ten glyphs.
  commands.RunText(u"GenerateFontSpecific(Digits,64,12,Some Face,DROPSHADOWBOLD,0123456789)");
  ASSERT_EQ(painted.size(), 4u);
  EXPECT_EQ(painted[0].typeface, u"Some Face");
  EXPECT_FALSE(painted[0].bold);
  EXPECT_EQ(painted[1].typeface, u"Some Face");
  EXPECT_TRUE(painted[1].bold);
  EXPECT_FALSE(painted[2].bold);
  EXPECT_TRUE(painted[3].bold);
  EXPECT_EQ(fonts.Find(u"Glow")->effectMode, kFontEffectModeGlow);
  EXPECT_GT(fonts.Find(u"Glow")->Glyph(0x3b1).width, 0);  // GREEK alpha
  EXPECT_EQ(fonts.Find(u"Plain")->effectMode, kFontEffectModeNormal);
  EXPECT_EQ(fonts.Find(u"Digits")->glyphCount, 10);
}

TEST_F(FontSystemTest, CommandFailuresAreLogged) {
  struct Case {
    std::u16string call;
    std::u16string line;
  };
  // A missing import file writes two lines: one with the path joined to the asset folder and one
  // with the bare argument. Paths that climb with ".." or are absolute are refused before any
  // lookup.
  const Case cases[] = {
      {u"GenerateInGameFont(a,64,12,Face)",
       u"ProcessPendingCommands-CMD_GenerateInGameFont incorrect parameter count: 4"},
      {u"GenerateInGameFontEx(a,64,12,Face,GLOW,1,1,1,1,1,1)",
       u"ProcessPendingCommands-CMD_GenerateInGameFontEx incorrect parameter count: 11"},
      {u"GenerateFontSpecific(a,64,12,Face,GLOW,abc,def)",
       u"ProcessPendingCommands-CMD_GenerateFontSpecific incorrect parameter count: 7"},
      {u"ExportFont(Nobody)", u"Could not find font:Nobody"},
      {u"ImportFont(Missing.zyf)", u"Cannot find font file to import:Assets\\Missing.zyf"},
      {u"ImportFont(Missing.zyf)", u"Could not import font from file:Missing.zyf"},
      {u"ImportFont(..\\up.zyf)", u"ImportFont refused a file outside the asset folder:..\\up.zyf"},
      {u"ImportFont(/etc/x.zyf)", u"ImportFont refused a file outside the asset folder:/etc/x.zyf"},
  };
  for (const Case& c : cases) {
    testing::CapturedLog log;
    commands.RunText(c.call);
    EXPECT_TRUE(log.Contains(c.line)) << Utf16ToUtf8(c.call);
  }
  // None of the failing commands may leave a font behind.
  EXPECT_EQ(fonts.Count(), 0u);
}

// A font may have any name; only plain names become file names.
TEST_F(FontSystemTest, ExportRefusesNamesThatAreNotPlainFileNames) {
  // Generation accepts each of these names. Export refuses every one, including a drive-relative
  // name and a bare "..", and the refusal line repeats the name.
  for (const std::u16string name : {u"..\\evil", u"sub/evil", u"C:evil", u".."}) {
    ASSERT_TRUE(system.Generate(BoxRequest(name))) << Utf16ToUtf8(name);
    testing::CapturedLog log;
    EXPECT_FALSE(system.Export(name));
    EXPECT_TRUE(log.Contains(u"ExportFont refused a font name that is not a plain file name:" + name))
        << Utf16ToUtf8(name);
  }
}

}  // namespace
}  // namespace zy
