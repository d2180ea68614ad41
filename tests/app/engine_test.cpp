// The engine object without a surface: the tick, the clocks, the shell's
// commands, quitting, and the close script and shutdown order.
#include "app/engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/app_test_support.hpp"

namespace zy {
namespace {

using testing::EngineTest;
using testing::FileBytes;
using testing::PendingTexts;
using testing::RecordingInput;
using Lines = std::vector<std::u16string>;

// The lines of `all` that are in `wanted`, in their order in `all`.
Lines Only(const Lines& all, const Lines& wanted) {
  Lines kept;
  for (const auto& line : all) {
    // A wanted line that occurs twice in the log is kept twice, so a comparison with a list that
    // names it once fails.
    if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) kept.push_back(line);
  }
  return kept;
}

// The fixture has already initialized the engine; the default target frame time is 16 ms and no
// quit is pending.
TEST_F(EngineTest, InitializeLogsTheCharacterSize) {
  EXPECT_TRUE(log.Contains(u"Unicode character size: 2"));
  EXPECT_EQ(engine->Timing().TargetFrameMs(), 16u);
  EXPECT_FALSE(engine->QuitRequested());
}

// The 25 queued texts drain 10, 10 and 5 over three ticks; none runs early, and none is lost.
TEST_F(EngineTest, TickRunsAtMostTenPendingTexts) {
  for (int i = 0; i < 25; ++i) Post(u"Log(" + FormatInt(i) + u")");
  log.Clear();

  engine->Tick();
  Lines expected;
  for (int i = 0; i < 10; ++i) expected.push_back(FormatInt(i));
  EXPECT_EQ(log.Lines(), expected);
  // 25 posted minus the 10 that ran leaves 15 pending.
  EXPECT_EQ(engine->Commands().Pending().Size(), 15u);

  engine->Tick();
  engine->Tick();
  for (int i = 10; i < 25; ++i) expected.push_back(FormatInt(i));
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_EQ(engine->Commands().Pending().Size(), 0u);
}

TEST_F(EngineTest, TickUpdatesTheInputLayerOncePerTick) {
  RecordingInput::Shared input;
  engine->SetInputLayer(std::make_unique<RecordingInput>(input));
  engine->Tick();
  engine->Tick();
  EXPECT_EQ(input.updates, 2);
}

TEST_F(EngineTest, GameClockAdvancesByRealDeltaTimesTheRatio) {
  struct Step {
    const char16_t* ratio;  // nullptr: keep the current ratio
    uint32_t real_delta;
    uint32_t game_delta;
  };
  // The game delta is the real delta times the ratio: 100×0.5=50, 40×2=80, 500×0=0, 1000×10=10000.
  // The first row runs at the starting ratio of 1. Run executes right away, so each ratio applies
  // to the tick that follows it.
  const Step steps[] = {
      {nullptr, 100, 100}, {u"0.5", 100, 50}, {u"2", 40, 80},  {u"0", 500, 0},
      {u"1", 7, 7},        {u"3.0", 0, 0},    {u"10", 1000, 10000},
  };
  // This first tick sets the baseline that the first step's delta is measured from.
  engine->Tick();
  for (const Step& s : steps) {
    if (s.ratio) Run(std::u16string(u"SetWorldTimeRatio(") + s.ratio + u")");
    const uint32_t game_before = engine->Timing().GameClockMs();
    clock.Advance(s.real_delta);
    engine->Tick();
    EXPECT_EQ(engine->Timing().RealClockMs(), clock.NowMs());
    // Unsigned subtraction keeps the delta right even if the game clock wraps.
    EXPECT_EQ(engine->Timing().GameClockMs() - game_before, s.game_delta)
        << "ratio " << (s.ratio ? Utf16ToUtf8(s.ratio) : "unchanged") << " over " << s.real_delta;
  }
}

TEST_F(EngineTest, RatioSetDuringATickAppliesFromTheNextTick) {
  engine->Tick();
  Post(u"SetWorldTimeRatio(0.5)");
  clock.Advance(100);
  engine->Tick();  // the clocks advance before the commands run
  EXPECT_EQ(engine->Timing().GameClockMs(), kStartMs + 100);
  clock.Advance(100);
  engine->Tick();
  // The posted 0.5 ran after the clocks of the tick that ran it, so that tick still adds 100 and
  // the next one adds 50: kStartMs + 150.
  EXPECT_EQ(engine->Timing().GameClockMs(), kStartMs + 150);
}

// The delay is counted on the game clock from the tick that takes the text. Exactly 200 ms is not
// enough; the text runs once 201 ms have passed.
TEST_F(EngineTest, DelayedTextWaitsOnTheGameClock) {
  engine->Tick();
  Post(u"@200 Log(late)");
  log.Clear();
  engine->Tick();  // starts the delay
  clock.Advance(200);
  engine->Tick();
  EXPECT_TRUE(log.Lines().empty());
  clock.Advance(1);
  engine->Tick();
  EXPECT_EQ(log.Lines(), Lines{u"late"});
}

TEST_F(EngineTest, FramesAreCountedPerSecondOfRealClock) {
  // Ticks every 100 ms from the start: the tick that completes the second
  // stores the count, itself included.
  for (int i = 0; i < 10; ++i) {
    engine->Tick();
    clock.Advance(100);
  }
  EXPECT_EQ(engine->Timing().FramesLastSecond(), 0u);
  engine->Tick();  // 1000 ms after the first
  // The ticks at 0, 100, …, 900 and 1000 ms are all counted: 11.
  EXPECT_EQ(engine->Timing().FramesLastSecond(), 11u);
  for (int i = 0; i < 10; ++i) {
    clock.Advance(100);
    engine->Tick();
  }
  // The next second holds the ticks at 1100 to 2000 ms: 10.
  EXPECT_EQ(engine->Timing().FramesLastSecond(), 10u);
}

class ClockWrapEngineTest : public EngineTest {
 protected:
  // The host clock starts 0x100 below the 32-bit wrap, so advancing by 0x200 lands it at 0x100.
  ClockWrapEngineTest() { clock.Set(0xFFFFFF00u); }
};

TEST_F(ClockWrapEngineTest, ClocksAdvanceAcrossTheWrap) {
  engine->Tick();
  const uint32_t game_before = engine->Timing().GameClockMs();
  clock.Advance(0x200);
  engine->Tick();
  EXPECT_EQ(engine->Timing().RealClockMs(), 0x100u);
  EXPECT_EQ(engine->Timing().GameClockMs() - game_before, 0x200u);
}

TEST_F(EngineTest, SimulateFpsSetsTheFrameTime) {
  // The target is 1000 divided by the rate, truncated: 1000/60 gives 16 and 1000/3 gives 333.
  const std::pair<const char16_t*, uint32_t> cases[] = {
      {u"SimulateFPS(50)", 20}, {u"SimulateFPS(60)", 16}, {u"SimulateFPS(3)", 333},
      {u"SimulateFPS(1000)", 1},
  };
  for (const auto& [text, ms] : cases) {
    Run(text);
    EXPECT_EQ(engine->Timing().TargetFrameMs(), ms) << Utf16ToUtf8(text);
  }
}

TEST_F(EngineTest, SimulateFpsRefusesRatesThatAreNotAboveZero) {
  // In the last text, the first call sets 20 ms and the second is refused. That one log line also
  // shows that a valid call logs nothing.
  for (const char16_t* text : {u"SimulateFPS(0)", u"SimulateFPS(-5)", u"SimulateFPS(abc)",
                               u"SimulateFPS()", u"SimulateFPS(50) SimulateFPS(0)"}) {
    // Reset before each text, so any change seen comes from that text alone.
    engine->Timing().SetTargetFrameMs(16);
    log.Clear();
    Run(text);
    EXPECT_NE(engine->Timing().TargetFrameMs(), 0u) << Utf16ToUtf8(text);
    EXPECT_EQ(log.Lines().size(), 1u) << Utf16ToUtf8(text);
    for (const auto& line : log.Lines()) {
      EXPECT_TRUE(line.starts_with(u"SimulateFPS ")) << Utf16ToUtf8(line);
    }
  }
  engine->Timing().SetTargetFrameMs(16);
  log.Clear();
  Run(u"SimulateFPS(-5)");
  EXPECT_EQ(engine->Timing().TargetFrameMs(), 16u);
  EXPECT_EQ(log.Lines(), Lines{u"SimulateFPS frame rate must be above 0: -5"});
}

// With five arguments the command is refused, and no file is made in either folder.
TEST_F(EngineTest, WriteAutoStartCfgCommandNeedsSixArguments) {
  Run(u"WriteAutoStartCfg(1,2,3,4,5)");
  EXPECT_EQ(log.Lines().back(), u"WriteAutoStartCfg incorrect parameter count: 5");
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "user/AutoStartCfg.txt"));
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "AutoStartCfg.txt"));
}

TEST_F(EngineTest, WriteAutoStartCfgCommandWritesIntoThePerUserFolder) {
  Run(u"WriteAutoStartCfg(0x500,720,32,t,F,start.scp)");
  // Each value is written verbatim after its comment line: 0x500 is not converted, and t and F
  // keep their case.
  EXPECT_EQ(FileBytes(scratch.Host("user/AutoStartCfg.txt")),
            "//Dedicated client AutoStart Configuration\n"
            "//width\n0x500\n//height\n720\n//depth\n32\n"
            "//use default ESC to quit\nt\n//fullscreen\nF\n"
            "//script to autoexecute\nstart.scp\n");
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "AutoStartCfg.txt"));
}

class EngineWithoutSeparatorTest : public EngineTest {
 protected:
  // The per-user folder is given without a trailing separator; without one added, the file would
  // land as userAutoStartCfg.txt.
  EngineWithoutSeparatorTest() { folders.user = scratch.Engine("user"); }
};

TEST_F(EngineWithoutSeparatorTest, WriteAutoStartCfgCommandAddsTheSeparator) {
  Run(u"WriteAutoStartCfg(800,600,16,f,f,s.scp)");
  EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "user/AutoStartCfg.txt"));
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "userAutoStartCfg.txt"));
}

// QuitApp only raises the flag: the rest of its own text and the later queued text still run in
// the same tick.
TEST_F(EngineTest, QuitAppLetsTheRestOfTheTickRun) {
  Post(u"Log(before) QuitApp() Log(same text)");
  Post(u"Log(next text)");
  log.Clear();
  engine->Tick();
  EXPECT_TRUE(engine->QuitRequested());
  EXPECT_EQ(log.Lines(), (Lines{u"before", u"same text", u"next text"}));
}

TEST_F(EngineTest, CloseScriptRunsOnlyItsFirstCommandAtShutdown) {
  Run(u"SetOnCloseScript(Log(first close command) Log(second close command))");
  EXPECT_EQ(engine->Commands().CloseScript(), u"Log(first close command) Log(second close command)");
  // A resolution is present so the deletion step has something to clear; the list is checked empty
  // afterwards.
  engine->SetSupportedResolutions({{u"1024x768x32", 1024, 768, 32}});
  log.Clear();

  // Only the first command of the close script runs, and it runs before any of the deletion steps.
  engine->Shutdown();
  const Lines order = {u"Processing close scripts", u"first close command",
                       u"deleting supported resolutions", u"deleting m_commands",
                       u"delete complete"};
  EXPECT_EQ(Only(log.Lines(), order), order);
  EXPECT_FALSE(log.Contains(u"second close command"));
  EXPECT_TRUE(engine->SupportedResolutions().empty());

  // Shutting down again (and the destructor) does nothing more.
  const size_t lines = log.Lines().size();
  // A second Shutdown and the destructor each add no log lines.
  engine->Shutdown();
  engine.reset();
  EXPECT_EQ(log.Lines().size(), lines);
}

TEST_F(EngineTest, LaterCloseScriptReplacesTheEarlierOne) {
  // The second SetOnCloseScript replaces the first script rather than adding to it.
  Run(u"SetOnCloseScript(Log(old)) SetOnCloseScript(Log(new))");
  log.Clear();
  engine->Shutdown();
  EXPECT_TRUE(log.Contains(u"new"));
  EXPECT_FALSE(log.Contains(u"old"));
}

TEST_F(EngineTest, ShutdownWithoutCloseScriptAndWithQueuedTexts) {
  Post(u"Log(never runs)");
  log.Clear();
  // Texts still queued at shutdown are dropped, not run.
  engine->Shutdown();
  const Lines order = {u"Processing close scripts", u"deleting supported resolutions",
                       u"deleting m_commands", u"delete complete"};
  EXPECT_EQ(Only(log.Lines(), order), order);
  EXPECT_FALSE(log.Contains(u"never runs"));
  // A tick after shutdown runs nothing and raises no quit.
  engine->Tick();  // harmless after shutdown
  EXPECT_FALSE(engine->QuitRequested());
}

TEST(EngineBeforeInitialize, TickAndShutdownDoNothing) {
  testing::CapturedLog log;
  FakeClock clock(0);
  {
    // This engine is never initialized, so neither its tick nor its shutdown logs anything.
    ZyEngine engine(clock);
    engine.Tick();
    engine.Shutdown();
  }
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace zy
