// The script pack: writing and reading pack images and files, scrambled
// bodies, refusal of malformed images, and RunStartupScript taking a script
// from the pack before the live files.
#include "script/script_pack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script_test_support.hpp"

namespace zy {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::u16string>;

// Three bodies: one holding a line feed, one with non-ASCII characters including a surrogate pair,
// and an empty one.
ZyBinaryScript SamplePack() {
  ZyBinaryScript pack;
  pack.SetScriptBody(u"start.scp", u"Log(a)\nLog(b)");
  pack.SetScriptBody(u"other.scp", u"Log(\u00e9\u4e2d\U0001F600)");
  pack.SetScriptBody(u"empty.scp", u"");
  return pack;
}

// Appends v as four bytes, least significant first, for building images by hand.
void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Lookup matches the exact name, so the upper-case name gives null. An empty body comes back as an
// empty string, not null.
TEST(ScriptPackTest, RoundTripKeepsEveryBody) {
  const Bytes image = SamplePack().ToBytes();
  ZyBinaryScript loaded;
  ASSERT_TRUE(loaded.LoadFromBytes(image));
  EXPECT_EQ(loaded.Count(), 3u);
  ASSERT_NE(loaded.GetScriptBody(u"start.scp"), nullptr);
  EXPECT_EQ(*loaded.GetScriptBody(u"start.scp"), u"Log(a)\nLog(b)");
  EXPECT_EQ(*loaded.GetScriptBody(u"other.scp"), u"Log(\u00e9\u4e2d\U0001F600)");
  EXPECT_EQ(*loaded.GetScriptBody(u"empty.scp"), u"");
  EXPECT_EQ(loaded.GetScriptBody(u"START.SCP"), nullptr);
  EXPECT_EQ(loaded.GetScriptBody(u"missing.scp"), nullptr);
}

// The expected prefix is compared byte by byte. The image is exactly four bytes longer, which
// matches a body of two 16-bit units, and those bytes are not compared.
TEST(ScriptPackTest, HeaderAndNamesAreAsDocumented) {
  ZyBinaryScript pack;
  pack.SetScriptBody(u"a", u"xy");
  const Bytes image = pack.ToBytes();
  const Bytes header = {'Z', 'S', 'P', 'K', 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 2, 0, 0, 0};
  ASSERT_EQ(image.size(), header.size() + 4);
  EXPECT_EQ(Bytes(image.begin(), image.begin() + header.size()), header);
}

// The body's units are laid out low byte first and searched for in the image, so the plain text
// must not appear in it. Loading with a different key still succeeds but yields a different body,
// so a wrong key is not caught at load. After SetKey, a reload restores the body.
TEST(ScriptPackTest, BodiesAreScrambledWithTheKey) {
  const std::u16string body = u"Log(plain text body)";
  ZyBinaryScript pack(u"first key");
  pack.SetScriptBody(u"s", body);
  const Bytes image = pack.ToBytes();
  Bytes plain;
  for (char16_t unit : body) {
    plain.push_back(static_cast<uint8_t>(unit));
    plain.push_back(static_cast<uint8_t>(unit >> 8));
  }
  EXPECT_EQ(std::search(image.begin(), image.end(), plain.begin(), plain.end()), image.end());

  ZyBinaryScript other_key(u"second key");
  ASSERT_TRUE(other_key.LoadFromBytes(image));
  EXPECT_NE(*other_key.GetScriptBody(u"s"), body);
  other_key.SetKey(u"first key");
  ASSERT_TRUE(other_key.LoadFromBytes(image));
  EXPECT_EQ(*other_key.GetScriptBody(u"s"), body);
}

// Every prefix shorter than the full image, starting from zero bytes, must fail. Each failed load
// must leave the pack's earlier script in place.
TEST(ScriptPackTest, EveryTruncationIsRefusedAndKeepsTheOldScripts) {
  const Bytes image = SamplePack().ToBytes();
  ZyBinaryScript pack;
  pack.SetScriptBody(u"kept", u"Log(kept)");
  for (size_t size = 0; size < image.size(); ++size) {
    ASSERT_FALSE(pack.LoadFromBytes({image.data(), size})) << size;
  }
  EXPECT_EQ(pack.Count(), 1u);
  EXPECT_NE(pack.GetScriptBody(u"kept"), nullptr);
}

struct MalformedCase {
  const char* label;
  Bytes image;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.label; }

// Writes the magic, then the version and the count as little-endian words. Callers append further
// words after it.
Bytes Header(uint32_t version, uint32_t count) {
  Bytes out = {'Z', 'S', 'P', 'K'};
  PutU32(out, version);
  PutU32(out, count);
  return out;
}

// Appends each word little-endian after head.
Bytes WithTail(Bytes head, std::initializer_list<uint32_t> words) {
  for (uint32_t w : words) PutU32(head, w);
  return head;
}

class MalformedPack : public ::testing::TestWithParam<MalformedCase> {};

// A refused image must leave a fresh pack with no scripts.
TEST_P(MalformedPack, IsRefused) {
  ZyBinaryScript pack;
  EXPECT_FALSE(pack.LoadFromBytes(GetParam().image));
  EXPECT_EQ(pack.Count(), 0u);
}

// Sizes are checked against the bytes left, so an oversized count, name length or body length is
// refused rather than read past the end. A single byte left after the last script is refused as
// well.
INSTANTIATE_TEST_SUITE_P(
    Images, MalformedPack,
    ::testing::Values(
        MalformedCase{"wrong_magic", WithTail({'Z', 'S', 'P', 'X', 1, 0, 0, 0}, {0})},
        MalformedCase{"unknown_version", Header(2, 0)},
        MalformedCase{"count_beyond_bytes_left", WithTail(Header(1, 0xFFFFFFFF), {0, 0})},
        MalformedCase{"name_length_beyond_bytes_left", WithTail(Header(1, 1), {0x7FFFFFFF, 0})},
        MalformedCase{"body_length_beyond_bytes_left", WithTail(Header(1, 1), {0, 0x80000000})},
        MalformedCase{"odd_trailing_byte",
                      [] {
                        Bytes b = WithTail(Header(1, 1), {0, 0});
                        b.push_back(0);
                        return b;
                      }()}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.label; });

// An empty pack writes an image that loads back with no scripts.
TEST(ScriptPackTest, EmptyPackIsValid) {
  ZyBinaryScript pack;
  ASSERT_TRUE(pack.LoadFromBytes(ZyBinaryScript().ToBytes()));
  EXPECT_EQ(pack.Count(), 0u);
}

// The test writes into a folder under the system temporary directory and removes it at the end.
// Loading a path that does not exist returns false.
TEST(ScriptPackTest, FileRoundTrip) {
  const auto folder = std::filesystem::temp_directory_path() / "zy-script-pack-test";
  std::filesystem::create_directories(folder);
  const std::u16string path = Utf8ToUtf16((folder / "scripts.spk").string());
  ASSERT_TRUE(SamplePack().WriteToFile(path));
  ZyBinaryScript loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(*loaded.GetScriptBody(u"start.scp"), u"Log(a)\nLog(b)");
  EXPECT_FALSE(loaded.LoadFromFile(path + u".absent"));
  std::filesystem::remove_all(folder);
}

// The reader stub answers only for "live.scp" and records every request, so a test can tell
// whether the pack served a script without the reader being asked.
class PackStartupTest : public testing::ProcessorTest {
 protected:
  void SetUp() override {
    processor.SetScriptFileReader([this](std::u16string_view path) -> std::optional<Lines> {
      requested.emplace_back(path);
      if (path == u"live.scp") return Lines{u"Log(live)"};
      return std::nullopt;
    });
  }
  // Installs a pack holding one script, and the processor takes ownership of it.
  void UsePack(std::u16string_view name, std::u16string_view body) {
    auto pack = std::make_unique<ZyBinaryScript>();
    pack->SetScriptBody(name, body);
    processor.SetScriptPack(std::move(pack));
  }
  Lines requested;
};

// The body is a text block: lines at line feeds, blocks and "+" lines joined.
TEST_F(PackStartupTest, PackBodyRunsAsATextBlock) {
  // i must exist before the loop reads it. The comment line is dropped, and the brace block is
  // joined across lines and loops twice, logging 1 and 2. The two "+" lines become one text, and
  // the reader is never called.
  processor.DynValues().AddInt(u"i", 0);
  UsePack(u"start.scp",
          u"// packed\nLog(first)\nwhile(&i < 2){\n&i ++;\nLog(&i)\n}\n+Log(a)\n+Log(b)\nLog(end)");
  EXPECT_TRUE(processor.RunStartupScript(u"start.scp"));
  EXPECT_EQ(log.Lines(), (Lines{u"first", u"1", u"2", u"a", u"b", u"end"}));
  EXPECT_TRUE(requested.empty());
}

// A name that is not in the pack logs a notice and falls back to the reader, which receives the
// bare name.
TEST_F(PackStartupTest, ScriptMissingFromThePackFallsBackToTheFile) {
  UsePack(u"start.scp", u"Log(packed)");
  processor.RunText(u"RunStartupScript(live.scp)");
  EXPECT_EQ(log.Lines(),
            (Lines{u"m_scrPak->GetScriptBody cannot find specified script data, will try to load "
                   u"live file::live.scp",
                   u"RunStartupScript Processing file::live.scp", u"live"}));
  EXPECT_EQ(requested, Lines{u"live.scp"});
}

// With no pack installed, RunStartupScript goes straight to the reader and logs no fallback
// notice.
TEST_F(PackStartupTest, WithoutAPackOnlyFilesAreRead) {
  EXPECT_TRUE(processor.RunStartupScript(u"live.scp"));
  EXPECT_EQ(log.Lines(), (Lines{u"RunStartupScript Processing file::live.scp", u"live"}));
}

}  // namespace
}  // namespace zy
