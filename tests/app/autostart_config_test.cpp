// AutoStartCfg.txt: reading the value lines, where the file is looked for,
// and writing it.
#include "app/autostart_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_test_support.hpp"

namespace zy {
namespace {

using testing::CapturedLog;
using testing::FileBytes;
using testing::ScopedCurrentDirectory;
using testing::ScratchFolder;
using Lines = std::vector<std::u16string>;

// Thirteen lines: a title, then six comment/value pairs, so the values sit at indices 2, 4 ... 12
// and the parser reads only those.
Lines CfgLines(std::u16string width, std::u16string height, std::u16string depth,
               std::u16string escape, std::u16string fullscreen, std::u16string script) {
  return {u"//Dedicated client AutoStart Configuration",
          u"//width", width, u"//height", height, u"//depth", depth,
          u"//use default ESC to quit", escape, u"//fullscreen", fullscreen,
          u"//script to autoexecute", script};
}

// File bytes with height 600, depth 16, escape "f" and fullscreen "t" fixed; line_end lets a test
// write carriage returns.
std::string CfgFile(const std::string& width, const std::string& script,
                    const std::string& line_end = "\n") {
  const std::string lines[] = {"//Dedicated client AutoStart Configuration", "//width", width,
                               "//height", "600", "//depth", "16", "//use default ESC to quit",
                               "f", "//fullscreen", "t", "//script to autoexecute", script};
  std::string text;
  for (const auto& line : lines) text += line + line_end;
  return text;
}

// The cases expect C-style bases: 0x500 and 0X500 are hex 1280 and 02000 is octal 1024; leading
// spaces are skipped, parsing stops at the first non-digit, and text without digits, or 09, reads
// 0.
TEST(ParseAutoStartCfg, NumbersTakeTheirBaseFromThePrefix) {
  struct Case {
    std::u16string text;
    uint32_t value;
  };
  const Case cases[] = {
      {u"1280", 1280}, {u"0x500", 1280}, {u"0X500", 1280}, {u"02000", 1024}, {u"0", 0},
      {u"", 0},        {u"  800", 800},  {u"800px", 800},  {u"wide", 0},     {u"09", 0},
  };
  for (const Case& c : cases) {
    // The same text fills width, height and depth, so one case checks all three.
    const StartupSettings s = ParseAutoStartCfg(CfgLines(c.text, c.text, c.text, u"", u"", u""));
    EXPECT_EQ(s.width, c.value) << Utf16ToUtf8(c.text);
    EXPECT_EQ(s.height, c.value) << Utf16ToUtf8(c.text);
    EXPECT_EQ(s.depth, c.value) << Utf16ToUtf8(c.text);
  }
}

// Only the first character counts and case matters: "F" and "False" are true, "0x1" is false for
// its leading zero, and " f" is true because spaces are not skipped here, unlike in numbers.
TEST(ParseAutoStartCfg, FlagsAreFalseOnlyWhenEmptyOrStartingWithLowerFOrZero) {
  struct Case {
    std::u16string text;
    bool value;
  };
  const Case cases[] = {
      {u"", false},      {u"f", false},    {u"false", false}, {u"0", false},
      {u"0x1", false},   {u"F", true},     {u"False", true},  {u"FALSE", true},
      {u"t", true},      {u"true", true},  {u"1", true},      {u"y", true},
      {u"no", true},     {u" f", true},
  };
  for (const Case& c : cases) {
    const StartupSettings s = ParseAutoStartCfg(CfgLines(u"0", u"0", u"0", c.text, c.text, u""));
    EXPECT_EQ(s.escapeQuits, c.value) << "'" << Utf16ToUtf8(c.text) << "'";
    EXPECT_EQ(s.fullscreen, c.value) << "'" << Utf16ToUtf8(c.text) << "'";
  }
}

TEST(ParseAutoStartCfg, ReadsOnlyTheValueLines) {
  // "false" clears the escape flag and "1" sets fullscreen, by the first-character rule.
  const StartupSettings s =
      ParseAutoStartCfg(CfgLines(u"1280", u"720", u"16", u"false", u"1", u" my start.scp "));
  EXPECT_EQ(s.width, 1280u);
  EXPECT_EQ(s.height, 720u);
  EXPECT_EQ(s.depth, 16u);
  EXPECT_FALSE(s.escapeQuits);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.startupScript, u" my start.scp ");  // used unchanged
}

TEST(ParseAutoStartCfg, MissingLinesReadAsEmpty) {
  // Seven lines: the depth is the last one present.
  Lines lines = CfgLines(u"800", u"600", u"32", u"t", u"t", u"start.scp");
  lines.resize(7);
  StartupSettings s = ParseAutoStartCfg(lines);
  EXPECT_EQ(s.width, 800u);
  EXPECT_EQ(s.height, 600u);
  EXPECT_EQ(s.depth, 32u);
  // The missing escape and fullscreen lines read as empty, hence false.
  EXPECT_FALSE(s.escapeQuits);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.startupScript, u"");

  // An empty file gives zeros and false, not the defaults.
  s = ParseAutoStartCfg({});
  EXPECT_EQ(s.width, 0u);
  EXPECT_EQ(s.height, 0u);
  EXPECT_EQ(s.depth, 0u);
  EXPECT_FALSE(s.escapeQuits);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.startupScript, u"");
}

// A per-user folder and a current directory, both inside a scratch folder.
class AutoStartCfgFileTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: scratch first, then both folders, then cwd switches
  // into cwd_host; destruction runs backwards, restoring the directory before the scratch folder
  // goes.
  AutoStartCfgFileTest()
      : user_host(scratch.MakeFolder("user")),
        cwd_host(scratch.MakeFolder("cwd")),
        cwd(cwd_host),
        user(scratch.Engine("user") + u"/") {}

  ScratchFolder scratch;
  std::string user_host;
  std::string cwd_host;
  ScopedCurrentDirectory cwd;
  std::u16string user;
  CapturedLog log;
};

// These defaults apply only when no file is found at all, unlike the zeros an empty file gives.
TEST_F(AutoStartCfgFileTest, DefaultsWhenNoFileExists) {
  const StartupSettings s = LoadStartupSettings(user);
  EXPECT_EQ(s.width, 1024u);
  EXPECT_EQ(s.height, 768u);
  EXPECT_EQ(s.depth, 32u);
  EXPECT_TRUE(s.escapeQuits);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.startupScript, u"");
  EXPECT_FALSE(ReadAutoStartCfgLines(user).has_value());
}

TEST_F(AutoStartCfgFileTest, CurrentDirectoryFileWhenThePerUserFolderHasNone) {
  // 0x500 reads 1280, escape "f" false and fullscreen "t" true, from CfgFile's fixed lines.
  scratch.MakeFile("cwd/AutoStartCfg.txt", CfgFile("0x500", "cwd.scp"));
  const StartupSettings s = LoadStartupSettings(user);
  EXPECT_EQ(s.width, 1280u);
  EXPECT_EQ(s.height, 600u);
  EXPECT_EQ(s.depth, 16u);
  EXPECT_FALSE(s.escapeQuits);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.startupScript, u"cwd.scp");
}

TEST_F(AutoStartCfgFileTest, PerUserFileIsPreferred) {
  scratch.MakeFile("cwd/AutoStartCfg.txt", CfgFile("640", "cwd.scp"));
  // The user file's 02000 (octal 1024) tells it apart from the 640 in the current directory; the
  // lookup must work with and without a trailing separator.
  scratch.MakeFile("user/AutoStartCfg.txt", CfgFile("02000", "user.scp"));
  const std::u16string without_separator = scratch.Engine("user");
  for (const std::u16string& folder : {user, without_separator}) {
    const StartupSettings s = LoadStartupSettings(folder);
    EXPECT_EQ(s.width, 1024u) << Utf16ToUtf8(folder);
    EXPECT_EQ(s.startupScript, u"user.scp") << Utf16ToUtf8(folder);
  }
  // Without a per-user folder only the current directory counts.
  EXPECT_EQ(LoadStartupSettings(u"").startupScript, u"cwd.scp");
}

TEST_F(AutoStartCfgFileTest, FileSavedWithByteOrderMarkAndCarriageReturns) {
  // A byte order mark before the first line and CRLF endings must not leak into the values, and
  // the script name is decoded from UTF-8.
  scratch.MakeFile("user/AutoStartCfg.txt",
                   "\xEF\xBB\xBF" + CfgFile("1920", "caf\xC3\xA9.scp", "\r\n"));
  const StartupSettings s = LoadStartupSettings(user);
  EXPECT_EQ(s.width, 1920u);
  EXPECT_EQ(s.height, 600u);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.startupScript, u"caf\u00E9.scp");
}

TEST_F(AutoStartCfgFileTest, FileNameInAnyCase) {
  // The file name is matched without regard to case.
  scratch.MakeFile("user/autostartcfg.TXT", CfgFile("1600", "user.scp"));
  EXPECT_EQ(LoadStartupSettings(user).width, 1600u);
}

TEST_F(AutoStartCfgFileTest, WritesThirteenLinesToThePerUserFolder) {
  // Values are written as given (0x500 stays text), under the fixed comment lines, with LF endings
  // and UTF-8 text.
  ASSERT_TRUE(WriteAutoStartCfg(user, {u"0x500", u"720", u"32", u"t", u"F", u"caf\u00E9.scp"}));
  EXPECT_EQ(FileBytes(user_host + "/AutoStartCfg.txt"),
            "//Dedicated client AutoStart Configuration\n"
            "//width\n0x500\n"
            "//height\n720\n"
            "//depth\n32\n"
            "//use default ESC to quit\nt\n"
            "//fullscreen\nF\n"
            "//script to autoexecute\ncaf\xC3\xA9.scp\n");
  // A successful per-user write leaves the current directory untouched.
  EXPECT_FALSE(std::filesystem::exists(cwd_host + "/AutoStartCfg.txt"));

  const StartupSettings s = LoadStartupSettings(user);
  // Read back, the stored text is parsed again: 0x500 to 1280 and "F" to true.
  EXPECT_EQ(s.width, 1280u);
  EXPECT_EQ(s.height, 720u);
  EXPECT_EQ(s.depth, 32u);
  EXPECT_TRUE(s.escapeQuits);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.startupScript, u"caf\u00E9.scp");
}

TEST_F(AutoStartCfgFileTest, WritingReplacesTheWholeFile) {
  ASSERT_TRUE(WriteAutoStartCfg(user, {u"1", u"2", u"3", u"4", u"5", u"a rather long script name"}));
  // The shorter second write must truncate; leftover bytes from the longer first file would add
  // lines.
  ASSERT_TRUE(WriteAutoStartCfg(user, {u"", u"", u"", u"", u"", u""}));
  const auto lines = ReadAutoStartCfgLines(user);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 13u);
  // The value lines sit at the even indices 2 to 12.
  for (size_t i = 2; i < 13; i += 2) EXPECT_EQ((*lines)[i], u"") << "line " << i + 1;
}

TEST_F(AutoStartCfgFileTest, WritesToTheCurrentDirectoryWhenThePerUserFolderCannotBeUsed) {
  // An empty folder and a missing one both fall back to the current directory.
  const std::u16string unusable[] = {u"", scratch.Engine("no/such/folder/")};
  for (const std::u16string& folder : unusable) {
    // Removing the file first means each pass proves its own write.
    std::filesystem::remove(cwd_host + "/AutoStartCfg.txt");
    ASSERT_TRUE(WriteAutoStartCfg(folder, {u"800", u"600", u"16", u"f", u"f", u"s.scp"}))
        << Utf16ToUtf8(folder);
    EXPECT_EQ(LoadStartupSettings(u"").width, 800u) << Utf16ToUtf8(folder);
  }
  // The fallback must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "no"));
}

TEST_F(AutoStartCfgFileTest, RefusesValuesWithLineBreaks) {
  ASSERT_TRUE(WriteAutoStartCfg(user, {u"800", u"600", u"32", u"t", u"f", u"keep.scp"}));
  const auto before = FileBytes(user_host + "/AutoStartCfg.txt");
  for (size_t index = 0; index < 6; ++index) {
    // Each of the six values in turn carries an LF, a CR, or both.
    for (const char16_t* bad : {u"x\ny", u"x\ry", u"\r\n", u"trailing\n"}) {
      std::array<std::u16string, 6> values = {u"1", u"2", u"3", u"t", u"f", u"s.scp"};
      values[index] = bad;
      // Cleared per case so exactly one refusal line is counted.
      log.Clear();
      EXPECT_FALSE(WriteAutoStartCfg(user, values)) << "argument " << index + 1;
      // The refusal is logged and names the argument.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_TRUE(log.Lines()[0].ends_with(u" " + FormatInt(long(index + 1))))
          << Utf16ToUtf8(log.Lines()[0]);
    }
  }
  // No refused write may change the file or fall back to the current directory.
  EXPECT_EQ(FileBytes(user_host + "/AutoStartCfg.txt"), before);
  EXPECT_FALSE(std::filesystem::exists(cwd_host + "/AutoStartCfg.txt"));
}

}  // namespace
}  // namespace zy
