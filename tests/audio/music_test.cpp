/*
 * Tests ZyMusic over a scratch folder tree made for each test, with a sounds and a user subfolder,
 * and with SDL's audio forced to its dummy driver. Each test plays names and then checks the
 * captured log, the files left on disk and CurrentName. Where the bin's contents matter,
 * readFromBin is swapped for a lambda.
 */
#include "audio/music.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio/wave_writer.hpp"
#include "platform/text.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// The music player over a scratch folder; SDL's dummy driver plays nothing.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set in SetUp, before any test calls Play.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id in the folder name keeps test processes running at the same time apart;
    // TearDown removes the whole tree.
    root = std::filesystem::temp_directory_path() / ("zy_music_test." + std::to_string(getpid()));
    std::filesystem::create_directories(root / "sounds");
    std::filesystem::create_directories(root / "user");
    music.soundFolder = Utf8ToUtf16((root / "sounds").string() + "/");
    music.userFolder = Utf8ToUtf16((root / "user").string() + "/");
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  std::filesystem::path root;
  zy::testing::CapturedLog log;
  ZyMusic music;
};

TEST_F(MusicTest, NamesOutsideTheSoundsFolderAreRefused) {
  int reads = 0;
  // Counts bin reads, so the test can show that refused names are turned away before the bin is
  // asked.
  music.readFromBin = [&reads](std::u16string_view) -> std::optional<std::vector<uint8_t>> {
    ++reads;
    return std::vector<uint8_t>{1, 2, 3};
  };
  // Parent steps with a backslash and with a slash, an absolute path, a step out from inside a
  // folder, and the empty name.
  for (const char16_t* name :
       {u"..\\x.ogg", u"../x.ogg", u"/etc/passwd", u"a\\..\\..\\b.ogg", u""}) {
    music.Play(name);
    EXPECT_TRUE(
        log.Contains(u"PlayMusicFile refused the file name (a path below the sounds folder):" +
                     std::u16string(name)));
  }
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(music.CurrentName().empty());
}

TEST_F(MusicTest, AFileOnlyInTheBinIsCopiedIntoTheUserFolder) {
  const std::vector<uint8_t> tone = test::ToneWave(330, 22050, 0.2, 2);
  // Any other name gets an empty vector, which leads to the GetFileData failure logged below.
  music.readFromBin = [&tone](std::u16string_view name) -> std::optional<std::vector<uint8_t>> {
    if (name == u"Music\\theme.wav") return tone;
    return std::vector<uint8_t>();
  };
  music.Play(u"Music\\theme.wav");
  const std::filesystem::path copy = root / "user" / "Music" / "theme.wav";
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(std::filesystem::file_size(copy), tone.size());
  EXPECT_EQ(music.CurrentName(), u"Music\\theme.wav");
  // Not in the bin either: logged, nothing written.
  music.Play(u"other.wav");
  EXPECT_TRUE(log.AnyStartsWith(u"PlayStreamingFile GetFileData Failed:"));
  EXPECT_FALSE(std::filesystem::exists(root / "user" / "other.wav"));
}

TEST_F(MusicTest, DisableThenEnableReplaysTheLastFile) {
  // Not real audio: the test only needs a file that the player will try to open.
  std::ofstream(root / "sounds" / "a.wav", std::ios::binary) << "not music";
  music.Play(u"a.wav");
  music.Disable();
  music.Play(u"b.wav");  // disabled: nothing, the name stays
  EXPECT_EQ(music.CurrentName(), u"a.wav");
  // Clearing the log here proves that Enable itself replays a.wav, not the earlier Play.
  log.Clear();
  music.Enable();
  EXPECT_TRUE(log.AnyStartsWith(u"PlayStreamingFile file:"));
  ZyMusic fresh;
  fresh.Enable();  // nothing to replay
  EXPECT_TRUE(fresh.Enabled());
  EXPECT_TRUE(fresh.CurrentName().empty());
}

}  // namespace
}  // namespace zy
