// Engine paths on the host: separators, the case-insensitive fallback, the
// per-user folder and plain file names.
#include "platform/paths.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scratch_folder.hpp"

namespace zy {
namespace {

using testing::ScopedCurrentDirectory;
using testing::ScopedEnvironment;
using testing::ScratchFolder;

// A data tree as a script written on a case-insensitive system expects it.
class ToHostPathTest : public ::testing::Test {
 protected:
  // a.txt and A.txt in one folder need a case-sensitive file system; the mixed-case names are the
  // ones the cases reach with other casing.
  void SetUp() override {
    scratch.MakeFile("Images/Logo.PNG", "png");
    scratch.MakeFile("Data/Sub Folder/File.txt", "txt");
    scratch.MakeFile("Exact/a.txt", "lower");
    scratch.MakeFile("Exact/A.txt", "upper");
  }

  // The scratch folder with engine separators, e.g. "/tmp/x\Images\Logo.PNG".
  std::u16string Backslashed(const std::string& relative) const {
    // Only the part after the scratch folder's own path is switched to backslashes, since that
    // prefix is a host path.
    std::u16string path = scratch.Engine() + Utf8ToUtf16(relative);
    for (size_t i = scratch.Engine().size(); i < path.size(); ++i) {
      if (path[i] == u'/') path[i] = u'\\';
    }
    return path;
  }

  ScratchFolder scratch;
};

TEST_F(ToHostPathTest, MapsEnginePathsToExistingHostFiles) {
  struct Case {
    std::string written;  // relative to the scratch folder, '/' stands for '\'
    std::string host;     // expected, relative to the scratch folder
  };
  // A doubled separator collapses, a trailing separator is kept, and a tail with no match is kept
  // exactly as written.
  const Case cases[] = {
      {"/Images/Logo.PNG", "/Images/Logo.PNG"},
      {"/images/logo.png", "/Images/Logo.PNG"},
      {"/IMAGES/LOGO.png", "/Images/Logo.PNG"},
      {"/data/sub folder/FILE.TXT", "/Data/Sub Folder/File.txt"},
      {"/images/", "/Images/"},
      {"/images//logo.png", "/Images/Logo.PNG"},
      // The exact name wins over a case-insensitive match.
      {"/Exact/A.txt", "/Exact/A.txt"},
      {"/exact/a.txt", "/Exact/a.txt"},
      // A missing tail is kept as written, after the folders that matched.
      {"/images/New/Shot.png", "/Images/New/Shot.png"},
      {"/missing/images/logo.png", "/missing/images/logo.png"},
      {"/data/Sub Folder/new.txt", "/Data/Sub Folder/new.txt"},
  };
  for (const Case& c : cases) {
    // The expected host form uses '/' after the scratch folder's real path.
    EXPECT_EQ(ToHostPath(Backslashed(c.written)), scratch.Host() + c.host) << c.written;
  }
}

TEST_F(ToHostPathTest, ForwardSlashesWorkToo) {
  EXPECT_EQ(ToHostPath(scratch.Engine() + u"/images/logo.png"), scratch.Host("Images/Logo.PNG"));
}

TEST_F(ToHostPathTest, RelativePathsResolveAgainstTheCurrentDirectory) {
  // The current directory changes to the scratch folder until the scope ends; relative input gives
  // relative host paths.
  ScopedCurrentDirectory cwd(scratch.Path());
  EXPECT_EQ(ToHostPath(u"images\\logo.png"), "Images/Logo.PNG");
  EXPECT_EQ(ToHostPath(u"Images\\Logo.PNG"), "Images/Logo.PNG");
  EXPECT_EQ(ToHostPath(u"images\\new.png"), "Images/new.png");
  // A name with no match on disk comes back unchanged.
  EXPECT_EQ(ToHostPath(u"AutoStartCfg.txt"), "AutoStartCfg.txt");
}

TEST_F(ToHostPathTest, NonAsciiNamesPassThroughAsUtf8) {
  // Only the ASCII letters differ in case; the bytes of é and ü are the same on both sides.
  scratch.MakeFile("Caf\xC3\xA9/Men\xC3\xBC.txt");
  EXPECT_EQ(ToHostPath(Backslashed("/caf\xC3\xA9/men\xC3\xBC.txt")),
            scratch.Host("Caf\xC3\xA9/Men\xC3\xBC.txt"));
}

TEST_F(ToHostPathTest, CreateFolderReusesAFolderThatDiffersOnlyInCase) {
  // "images" resolves to the existing "Images", and Cache and Thumbs are created below it.
  ASSERT_TRUE(CreateFolder(Backslashed("/images/Cache/Thumbs")));
  EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "Images/Cache/Thumbs"));
  // No second folder that differs only in case is created.
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "images"));
  EXPECT_TRUE(CreateFolder(Backslashed("/Images/Cache/Thumbs")));  // existing is fine
}

TEST(ToHostPath, EmptyPathStaysEmpty) { EXPECT_EQ(ToHostPath(u""), ""); }

TEST(UserFolderPath, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::u16string expected;
  };
  // XDG_DATA_HOME is used only when it is absolute, with or without a trailing slash; empty or
  // relative falls back to HOME/.local/share; an empty result comes only when neither gives a
  // usable path.
  const Case cases[] = {
      {"/srv/data", "/home/someone", u"/srv/data/Tarnis/"},
      {"/srv/data/", "/home/someone", u"/srv/data/Tarnis/"},
      {"", "/home/someone", u"/home/someone/.local/share/Tarnis/"},
      {"relative/data", "/home/someone", u"/home/someone/.local/share/Tarnis/"},
      {nullptr, "/home/someone", u"/home/someone/.local/share/Tarnis/"},
      {"/srv/data", nullptr, u"/srv/data/Tarnis/"},
      {nullptr, nullptr, u""},
      {nullptr, "", u""},
  };
  for (const Case& c : cases) {
    // Both variables are set or removed per case and restored when the loop body ends, in reverse
    // order.
    ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(UserFolderPath(), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST(PlainFileName, AcceptsOnlyNamesInsideOneFolder) {
  struct Case {
    std::u16string name;
    bool plain;
  };
  // Rejected: the empty name, "." and "..", separators of either kind, a colon as in C:file, and
  // control characters including NUL; other leading dots are allowed.
  const Case cases[] = {
      {u"AutoStartCfg.txt", true},
      {u"my script.scp", true},
      {u".hidden", true},
      {u"...", true},
      {u"caf\u00E9.txt", true},
      {u"", false},
      {u".", false},
      {u"..", false},
      {u"a/b", false},
      {u"a\\b", false},
      {u"/", false},
      {u"C:file", false},
      {u"tab\tname", false},
      {u"line\nbreak", false},
      {std::u16string(u"nul\0x", 5), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainFileName(c.name), c.plain) << Utf16ToUtf8(c.name);
  }
}

TEST(StaysBelowFolder, RelativePathsOfPlainPartsOnly) {
  struct Case {
    std::u16string path;
    bool below;
  };
  // Below means relative and made only of plain parts: absolute, root-relative and drive paths
  // fail, as do ".." anywhere and the empty parts from a doubled or trailing separator.
  const Case cases[] = {
      {u"world.zyx", true},
      {u"Levels\\one\\world.zyx", true},
      {u"Levels/one/world.zyx", true},
      {u"", false},
      {u"/etc/passwd", false},
      {u"\\share\\x.zyx", false},
      {u"C:\\world.zyx", false},
      {u"..\\world.zyx", false},
      {u"Levels/../../world.zyx", false},
      {u"Levels//world.zyx", false},
      {u"Levels/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StaysBelowFolder(c.path), c.below) << Utf16ToUtf8(c.path);
  }
}

TEST(EndsWithSeparator, EitherSlash) {
  EXPECT_TRUE(EndsWithSeparator(u"Images\\"));
  EXPECT_TRUE(EndsWithSeparator(u"Images/"));
  EXPECT_FALSE(EndsWithSeparator(u"Images"));
  EXPECT_FALSE(EndsWithSeparator(u""));
}

}  // namespace
}  // namespace zy
