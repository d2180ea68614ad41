// ".zyf" records: versions 1 and 2 read from bytes written by the test's
// own writer, the engine's version 2 written back (ENGLISH only: at most
// 256 entries), and damaged files refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/font/font.hpp"
#include "render/font/font_db.hpp"
#include "ui/zyf_fixture.hpp"

namespace zy {
namespace {

using testing::ZyfFixture;

// Serialize reads or writes according to how the file was opened; here it reads from an in-memory
// copy of the bytes.
bool ReadZyf(const std::vector<uint8_t>& bytes, CZyFont& font) {
  ZyFileIO file;
  file.OpenMemory(ByteBuffer(bytes.begin(), bytes.end()));
  return font.Serialize(file);
}

// Code 255 is the last ENGLISH code, so a version 2 table written from this font runs to 256
// entries.
ZyfFixture EnglishFixture(int32_t version) {
  ZyfFixture fixture;
  fixture.version = version;
  fixture.entries[65] = {12, 0.25f, 0.5f};
  fixture.entries[255] = {9, 0.75f, 0.125f};
  return fixture;
}

class FontFileVersionTest : public ::testing::TestWithParam<int32_t> {};

// Both versions must give the same font. Codes with no entry, including codes past the table, read
// as width 0.
TEST_P(FontFileVersionTest, ReadsTheHeaderAndTheGlyphTable) {
  CZyFont font;
  ASSERT_TRUE(ReadZyf(EnglishFixture(GetParam()).Bytes(), font));
  EXPECT_EQ(font.name, u"Fixture");
  EXPECT_EQ(font.atlasWidth, 256);
  EXPECT_FLOAT_EQ(font.lineHeight, 14);
  EXPECT_EQ(font.workingMargin, 4);
  EXPECT_FLOAT_EQ(font.Glyph(65).width, 12);
  EXPECT_FLOAT_EQ(font.Glyph(65).u, 0.25f);
  EXPECT_FLOAT_EQ(font.Glyph(65).v, 0.5f);
  EXPECT_FLOAT_EQ(font.Glyph(255).width, 9);
  EXPECT_EQ(font.Glyph(66).width, 0);
  EXPECT_EQ(font.Glyph(256).width, 0);   // beyond a version-2 table
  EXPECT_EQ(font.Glyph(0xFFFF).width, 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, FontFileVersionTest, ::testing::Values(1, 2));

// A font read from version 1 is written as version 2, and the bytes must equal the fixture's own
// version 2 output exactly.
TEST(FontFileTest, WritesVersionTwoWithEntriesUpToTheLastGlyph) {
  CZyFont font;
  ASSERT_TRUE(ReadZyf(EnglishFixture(1).Bytes(), font));
  ZyFileIO file;
  // Written through a real file: the writer has no memory target.
  const std::string path = ::testing::TempDir() + "font_file_test.zyf";
  const std::u16string engine_path(path.begin(), path.end());
  ASSERT_TRUE(file.Open(nullptr, true, engine_path, ZyFileIO::kWrite));
  ASSERT_TRUE(font.Serialize(file));
  ASSERT_TRUE(file.Close());
  ZyFileIO in;
  ASSERT_TRUE(in.Open(nullptr, true, engine_path, ZyFileIO::kRead));
  const auto whole = in.ReadWhole();
  EXPECT_EQ(std::vector<uint8_t>(whole.begin(), whole.end()), EnglishFixture(2).Bytes());
  CZyFont again;
  ASSERT_TRUE(again.Serialize(in));
  // 256 entries: codes 0 through 255, ending at the last glyph.
  EXPECT_EQ(again.glyphs.size(), 256u);
}

struct RefusedCase {
  const char* label;
  std::vector<uint8_t> bytes;
};

// Each case changes one thing in a valid version 2 file, so its refusal can be laid to that change
// alone.
std::vector<RefusedCase> RefusedFiles() {
  std::vector<RefusedCase> cases;
  std::vector<uint8_t> whole = EnglishFixture(2).Bytes();
  cases.push_back({"cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 5)});
  // Thirty bytes: the header with no glyph table after it.
  cases.push_back({"header only", std::vector<uint8_t>(whole.begin(), whole.begin() + 30)});
  ZyfFixture huge = EnglishFixture(2);
  // Counts above 100000 are refused, however many bytes follow.
  huge.countOverride = 100001;
  cases.push_back({"count over 100000", huge.Bytes()});
  ZyfFixture beyond = EnglishFixture(2);
  // This count is under the limit but larger than the bytes that remain after 1000 are cut off.
  beyond.countOverride = 90000;  // more entries than bytes left
  std::vector<uint8_t> beyond_bytes = beyond.Bytes();
  beyond_bytes.resize(beyond_bytes.size() - 1000);
  cases.push_back({"count beyond the bytes", beyond_bytes});
  ZyfFixture nan = EnglishFixture(2);
  nan.entries[70] = {5, std::numeric_limits<float>::quiet_NaN(), 0};
  cases.push_back({"NaN coordinate", nan.Bytes()});
  ZyfFixture nan_line = EnglishFixture(2);
  nan_line.lineHeight = std::numeric_limits<float>::infinity();
  cases.push_back({"infinite line height", nan_line.Bytes()});
  ZyfFixture zero = EnglishFixture(2);
  zero.atlas = 0;
  cases.push_back({"atlas 0", zero.Bytes()});
  ZyfFixture tall = EnglishFixture(2);
  // 257 is one more than the fixture's 256-pixel atlas.
  tall.lineHeight = 257;
  cases.push_back({"line taller than the atlas", tall.Bytes()});
  ZyfFixture wide = EnglishFixture(2);
  // A glyph 3e38 pixels wide is finite but far wider than any atlas.
  wide.entries[66] = {3e38f, 0, 0};
  cases.push_back({"glyph wider than the atlas", wide.Bytes()});
  ZyfFixture version = EnglishFixture(2);
  // Only versions 1 and 2 are accepted.
  version.version = 3;
  cases.push_back({"version 3", version.Bytes()});
  return cases;
}

TEST(FontFileTest, DamagedFilesAreRefused) {
  for (const RefusedCase& c : RefusedFiles()) {
    // A fresh font for each case keeps one case's partial read out of the next.
    CZyFont font;
    EXPECT_FALSE(ReadZyf(c.bytes, font)) << c.label;
  }
}

// Find with true falls back to the font named Default. Adding a name already present replaces that
// font and gives it a new handle.
TEST(FontDBTest, FindsByNameAndHandleFallsBackToDefaultAndReplacesByName) {
  ZyFontDB fonts;
  auto make = [](std::u16string name, float line) {
    auto font = std::make_unique<CZyFont>();
    font->name = std::move(name);
    font->lineHeight = line;
    return font;
  };
  const int32_t first = fonts.Add(make(u"Title", 10)).handle;
  // No font named Default exists yet, so the fallback also finds nothing.
  EXPECT_EQ(fonts.Find(u"Other", true), nullptr);
  fonts.Add(make(u"Default", 5));
  EXPECT_FLOAT_EQ(fonts.Find(u"Other", true)->lineHeight, 5);
  EXPECT_EQ(fonts.Find(u"Other"), nullptr);
  CZyFont& again = fonts.Add(make(u"Title", 20));
  EXPECT_EQ(fonts.Count(), 2u);
  EXPECT_FLOAT_EQ(fonts.Find(u"Title")->lineHeight, 20);
  // The replaced font's handle no longer resolves; only the new one does.
  EXPECT_EQ(fonts.FindByHandle(first), nullptr);
  EXPECT_EQ(fonts.FindByHandle(again.handle), &again);
}

}  // namespace
}  // namespace zy
