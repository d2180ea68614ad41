// The display-mode choice and the supported-resolution list.
#include "app/display_mode_choice.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/text.hpp"

namespace zy {
namespace {

// One row: the configured mode, the desktop mode, the modes in the order they are reported, then
// the mode expected to be chosen and the expected resolution texts, in order.
struct ModeCase {
  const char* name;
  DisplayMode configured;
  DisplayMode desktop;
  std::vector<DisplayMode> modes;
  DisplayMode chosen;
  std::vector<std::u16string> listed;
  // Lets a failing row print as its name rather than as the bytes of the struct.
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

// A configured width of 0 makes the chooser search the list; a nonzero width keeps the configured
// mode as it is. The 768 and 32 here are not carried over: the fallback is always 1024x768x16.
constexpr DisplayMode kAutomatic{0, 768, 32};
// Modes are judged by height over width against this value: 1280x720 gives exactly 0.5625, while
// 1024x768 gives 0.75 and never fits.
constexpr DisplayMode kWide{1920, 1080, 32};  // desktop aspect 0.5625

// Each ModeCase below becomes one instance of the test, named by the lambda at the end of the
// instantiation.
class ChooseDisplayModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ChooseDisplayModeTest, ChoosesAndLists) {
  const ModeCase& c = GetParam();
  // The choice carries both the chosen mode and the list of supported resolutions; even a kept
  // configured mode still gets the list built.
  const ModeChoice choice = ChooseDisplayMode(c.configured, c.desktop, c.modes);
  EXPECT_EQ(choice.mode.width, c.chosen.width);
  EXPECT_EQ(choice.mode.height, c.chosen.height);
  EXPECT_EQ(choice.mode.depth, c.chosen.depth);

  // The texts are gathered in order so that the whole list, order included, is checked at once
  // below.
  std::vector<std::u16string> listed;
  for (const SupportedResolution& entry : choice.resolutions) {
    listed.push_back(entry.text);
    // The numbers agree with the text.
    EXPECT_EQ(entry.text, FormatUnsigned(entry.width) + u"x" + FormatUnsigned(entry.height) +
                              u"x" + FormatUnsigned(entry.depth));
  }
  // The order matters: 32-bit entries come before 16-bit ones, and the 1024x768x16 fallback, when
  // it is added, comes last.
  EXPECT_EQ(listed, c.listed);
}

// Rules these rows pin down: only 32- and 16-bit modes at least 800 wide are listed. A mode is
// skipped from the list when its width or height equals that of the last listed mode, and the
// 16-bit pass starts that comparison afresh. The aspect tolerance lies between 0.069 and 0.071 on
// either side. A chosen mode needs a height of at least 688 and may be one left out of the list.
// The first fitting mode wins.
INSTANTIATE_TEST_SUITE_P(
    Modes, ChooseDisplayModeTest,
    ::testing::Values(
        ModeCase{"ConfiguredWidthIsKeptButTheListIsStillBuilt",
                 {1280, 720, 16}, kWide,
                 {{1024, 768, 32}, {1920, 1080, 32}, {1280, 720, 16}},
                 {1280, 720, 16},
                 {u"1024x768x32", u"1920x1080x32", u"1280x720x16"}},
        ModeCase{"ConfiguredWidthWithNoUsableModeGetsNoFallbackEntry",
                 {800, 600, 32}, kWide, {{640, 480, 32}},
                 {800, 600, 32}, {}},
        ModeCase{"NothingWideEnoughFallsBackTo1024x768x16",
                 kAutomatic, kWide,
                 {{640, 480, 32}, {799, 600, 32}, {720, 400, 16}, {1920, 1080, 24}, {1280, 720, 8}},
                 {1024, 768, 16}, {u"1024x768x16"}},
        ModeCase{"NoModesAtAll", kAutomatic, kWide, {}, {1024, 768, 16}, {u"1024x768x16"}},
        ModeCase{"NoSuitableAspectListsTheModesThenTheFallback",
                 kAutomatic, kWide,
                 {{800, 600, 32}, {1024, 768, 32}, {1280, 1024, 16}},
                 {1024, 768, 16},
                 {u"800x600x32", u"1024x768x32", u"1280x1024x16", u"1024x768x16"}},
        ModeCase{"SameWidthAsTheLastListedIsSkipped",
                 kAutomatic, kWide,
                 {{1280, 720, 32}, {1280, 768, 32}},
                 {1280, 720, 32}, {u"1280x720x32"}},
        ModeCase{"SameHeightAsTheLastListedIsSkipped",
                 kAutomatic, kWide,
                 {{1280, 720, 32}, {1366, 720, 32}},
                 {1280, 720, 32}, {u"1280x720x32"}},
        ModeCase{"ComparedWithTheLastListedNotTheLastSeen",
                 kAutomatic, kWide,
                 {{1280, 720, 32}, {1280, 768, 32}, {1366, 768, 32}, {1366, 800, 32}},
                 {1280, 720, 32}, {u"1280x720x32", u"1366x768x32"}},
        ModeCase{"SkippedModeCanStillBeChosen",
                 kAutomatic, kWide,
                 {{1280, 1024, 32}, {1280, 720, 32}},
                 {1280, 720, 32}, {u"1280x1024x32"}},
        ModeCase{"FirstSuitableModeWins",
                 kAutomatic, kWide,
                 {{1280, 720, 32}, {1920, 1080, 32}},
                 {1280, 720, 32}, {u"1280x720x32", u"1920x1080x32"}},
        ModeCase{"AspectWithinTolerance",  // |1.0 - 1176/1100| = 0.069
                 kAutomatic, {2000, 2000, 32},
                 {{1000, 1071, 32}, {1100, 1176, 32}},
                 {1100, 1176, 32}, {u"1000x1071x32", u"1100x1176x32"}},
        ModeCase{"AspectBeyondTolerance",  // |1.0 - 1071/1000| = 0.071
                 kAutomatic, {2000, 2000, 32},
                 {{1000, 1071, 32}},
                 {1024, 768, 16}, {u"1000x1071x32", u"1024x768x16"}},
        ModeCase{"AspectToleranceAppliesBelowTheDesktopAspectToo",
                 kAutomatic, {2000, 2000, 32},
                 {{1000, 929, 32}, {1100, 1024, 32}},  // 0.071 and 0.0691 below
                 {1100, 1024, 32}, {u"1000x929x32", u"1100x1024x32"}},
        ModeCase{"HeightMustReach688",
                 kAutomatic, {1280, 720, 32},
                 {{1200, 675, 32}, {1223, 687, 32}, {1224, 688, 32}},
                 {1224, 688, 32}, {u"1200x675x32", u"1223x687x32", u"1224x688x32"}},
        ModeCase{"ThirtyTwoBitPassComesFirst",
                 kAutomatic, kWide,
                 {{1280, 720, 16}, {1600, 900, 32}},
                 {1600, 900, 32}, {u"1600x900x32", u"1280x720x16"}},
        ModeCase{"SixteenBitModeChosenWhenNoThirtyTwoBitModeFits",
                 kAutomatic, kWide,
                 {{1024, 768, 32}, {1280, 720, 16}},
                 {1280, 720, 16}, {u"1024x768x32", u"1280x720x16"}},
        ModeCase{"SixteenBitPassForgetsTheLastListedMode",
                 kAutomatic, kWide,
                 {{1280, 720, 32}, {1280, 720, 16}},
                 {1280, 720, 32}, {u"1280x720x32", u"1280x720x16"}},
        ModeCase{"TwentyFourBitModesAreIgnored",
                 kAutomatic, kWide,
                 {{1920, 1080, 24}, {1024, 768, 32}, {1920, 1080, 24}, {1600, 900, 32}},
                 {1600, 900, 32}, {u"1024x768x32", u"1600x900x32"}},
        ModeCase{"ExactlyEightHundredWideCounts",
                 kAutomatic, {800, 600, 32},
                 {{800, 600, 32}},
                 {1024, 768, 16}, {u"800x600x32", u"1024x768x16"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zy
