/*
 * Runs sound script commands through a ZyCommandProcessor bound to a ZySoundHost, then checks the
 * resulting log lines and play counts. The fixture gives the host an in-memory map of sound files,
 * a fake clock and a library opener that yields either the fake OpenAL or nothing. Its lambdas
 * capture this, so a test can change binActive or haveLibrary after construction and the host sees
 * the new value on its next call. Plays sums play counts over all fake sources, so it counts plays
 * in every slot together.
 */
#include <gtest/gtest.h>

#include <map>

#include "audio/fake_openal.hpp"
#include "audio/sound_host.hpp"
#include "audio/wave_writer.hpp"
#include "script/command_clocks.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

class SoundCommandsTest : public ::testing::Test {
 protected:
  SoundCommandsTest() {
    // FakeAl() is shared state, and resetting it keeps call and play counts from an earlier test
    // out of this one.
    test::FakeAl() = test::FakeAlState{};
    files[u"Sounds\\beep.wav"] = test::ToneWave(440, 8000, 0.1, 1);
    SoundHostSettings settings;
    settings.soundsFolder = &folder;
    settings.fileBinActive = [this] { return binActive; };
    settings.reader = [this](std::u16string_view path) {
      SoundFileBytes read;
      // An unknown path leaves bytes empty, which is how none.wav comes to fail its load.
      const auto it = files.find(std::u16string(path));
      if (it != files.end()) read.bytes = it->second;
      return read;
    };
    settings.clock = &clock;
    settings.openLibrary = [this]() -> std::unique_ptr<AlLibrary> {
      return haveLibrary ? test::MakeFakeAlLibrary() : nullptr;
    };
    host = std::make_unique<ZySoundHost>(std::move(settings));
    RegisterSoundCommands(commands, *host);
  }
  void Run(std::u16string_view text) { commands.RunText(text); }
  int Plays() {
    int plays = 0;
    for (const auto& entry : test::FakeAl().sources) plays += entry.second.plays;
    return plays;
  }

  std::u16string folder = u"Sounds\\";
  bool binActive = false;
  bool haveLibrary = true;
  std::map<std::u16string, std::vector<uint8_t>> files;
  FakeClock clock{100};
  zy::testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  std::unique_ptr<ZySoundHost> host;
};

// Nothing installs OpenAL here, so each command only logs and the fake library sees no call at
// all.
TEST_F(SoundCommandsTest, BeforeInstallEveryCommandSaysSo) {
  Run(u"Load3DSound(beep.wav,10) Play3DSound(beep.wav,0) ToggleSoundEffects(0)");
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands Load3DSound openAL is not initialized: 2"));
  EXPECT_TRUE(log.Contains(u"Play3DSound openAL is not initialized:"));
  EXPECT_TRUE(
      log.Contains(u"ProcessPendingCommands-CMD_ToggleSoundEffects openAL is not initialized:"));
  EXPECT_EQ(test::FakeAl().calls, 0);
}

// Even with the file bin active, the bin's library is ignored, and the second install only reports
// that OpenAL is already initialized.
TEST_F(SoundCommandsTest, InstallLogsOnceAndNeverUsesTheBinsLibrary) {
  binActive = true;
  Run(u"InstallOpenAlFromBin() InstallOpenAlFromBin()");
  EXPECT_TRUE(log.Contains(u"InstallOpenAlFromBin Initializing"));
  EXPECT_TRUE(log.AnyStartsWith(u"InstallOpenAlFromBin ignores the file bin's library"));
  EXPECT_TRUE(log.AnyStartsWith(u"InstallOpenAlFromBin OpenAL initialized:"));
  EXPECT_TRUE(log.AnyStartsWith(u"InstallOpenAlFromBin OpenAL already initialized:"));
  ASSERT_NE(host->System(), nullptr);
  EXPECT_TRUE(host->System()->Ready());
}

TEST_F(SoundCommandsTest, WithoutALibraryCommandsFailToLoad) {
  haveLibrary = false;
  Run(u"InstallOpenAlFromBin() Load3DSound(beep.wav,10) Play3DSound(beep.wav,0)");
  EXPECT_TRUE(
      log.Contains(u"InstallOpenAlFromBin ignoring because bin system is not being used but "
                   u"attempt was made to init openAL anyway:OPENAL32.DLL"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands Load3DSound failed to load:beep.wav"));
  EXPECT_TRUE(log.Contains(u"Play3DSound failed to load:beep.wav"));
}

// The cases run in order on one fixture, so the plays column is a running total. Rejected argument
// counts, effects switched off, out-of-range plays and Load3DSound lines all leave it unchanged.
TEST_F(SoundCommandsTest, PlayArgumentCountsAndPositions) {
  Run(u"InstallOpenAlFromBin()");
  struct Case {
    const char16_t* text;
    const char16_t* line;  // expected log line, or null
    int plays;             // plays after the text
  };
  const Case cases[] = {
      {u"Play3DSound(beep.wav)", u"Play3DSound incorrect parameter count: 1", 0},
      {u"Play3DSound(beep.wav,0,1,2)", u"Play3DSound incorrect param count: 4", 0},
      {u"Play3DSound(beep.wav,0)", nullptr, 1},
      {u"Play3DSound(beep.wav,0,5,0,0,100)", nullptr, 2},
      {u"Play3DSound(beep.wav,0,5000,0,0,100)", nullptr, 2},  // beyond the range 1000
      {u"ToggleSoundEffects(0) Play3DSound(beep.wav,0)", nullptr, 2},
      {u"ToggleSoundEffects() Play3DSound(beep.wav,0)", nullptr, 2},  // one empty argument: off
      {u"ToggleSoundEffects(1) Play3DSound(beep.wav,0)", nullptr, 3},
      {u"Load3DSound(beep.wav)", u"ProcessPendingCommands Load3DSound incorrect parameter count: 1",
       3},
      {u"Load3DSound(none.wav,5)", u"ProcessPendingCommands Load3DSound failed to load:none.wav",
       3},
  };
  for (const Case& c : cases) {
    // Each UTF-16 unit is narrowed to a char, which keeps these ASCII texts readable in the trace.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    Run(c.text);
    if (c.line) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    EXPECT_EQ(Plays(), c.plays);
  }
}

}  // namespace
}  // namespace zy
