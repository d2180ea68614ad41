// The theme commands as script text: the element argument orders, check
// box bands, close button halves, frame insets, the half text colour, the
// font name, and each command's message for too few arguments.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.hpp"
#include "script/command_clocks.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"
#include "ui/theme/theme_commands.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {
namespace {

// Drives the theme commands through a ZyCommandProcessor the way a script does, and reads the
// results back from the UiTheme that RegisterThemeCommands bound to it. The processor takes the
// clocks declared before it, and the constructor body registers the commands once processor and
// theme both exist. Element records a failure for an unset part and then returns the sentinel
// {-1,-1,-1,-1}, so a missing part shows up as a mismatch rather than a crash. Run hands the whole
// text to RunText, which may hold several calls separated by spaces.
class ThemeCommandsTest : public ::testing::Test {
 protected:
  ThemeCommandsTest() { RegisterThemeCommands(commands, theme); }
  void Run(std::u16string_view text) { commands.RunText(text); }
  ThemeElement Element(ThemePart part) const {
    const auto element = theme.Element(part);
    EXPECT_TRUE(element.has_value());
    return element.value_or(ThemeElement{-1, -1, -1, -1});
  }

  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  UiTheme theme;
};

TEST_F(ThemeCommandsTest, CheckBoxIsFourBandsOfAQuarterEach) {
  // The third and fourth arguments, 64 and 0, span four bands of (64 - 0) / 4 = 16 each. Each
  // element stores a band's far end before its near end, so band 2 is {0,16,48,32}.
  Run(u"SetThemeCheckBox(0,16,64,0)");
  EXPECT_EQ(Element(ThemePart::kCheckBoxUnchecked), (ThemeElement{0, 16, 16, 0}));
  EXPECT_EQ(Element(ThemePart::kCheckBoxUncheckedHovered), (ThemeElement{0, 16, 32, 16}));
  EXPECT_EQ(Element(ThemePart::kCheckBoxChecked), (ThemeElement{0, 16, 48, 32}));
  EXPECT_EQ(Element(ThemePart::kCheckBoxCheckedHovered), (ThemeElement{0, 16, 64, 48}));
}

TEST_F(ThemeCommandsTest, CloseButtonIsTwoHalves) {
  // The span from 68 to 100 halves at 84: the normal button gets 68 to 84 and the pressed one 84
  // to 100, with the first two arguments copied to both.
  Run(u"SetThemeFrameCloseBtn(200,232,100,68)");
  EXPECT_EQ(Element(ThemePart::kCloseButton), (ThemeElement{200, 232, 84, 68}));
  EXPECT_EQ(Element(ThemePart::kCloseButtonPressed), (ThemeElement{200, 232, 100, 84}));
}

TEST_F(ThemeCommandsTest, FrameInsetsAreZeroUnlessGiven) {
  // With four arguments both insets are 0. A fifth argument sets only X, and a sixth sets Y, which
  // may be a fraction such as 2.5.
  Run(u"SetThemeFrame(0,256,0,128)");
  EXPECT_EQ(Element(ThemePart::kFrame), (ThemeElement{0, 256, 0, 128}));
  EXPECT_EQ(theme.FrameInsetX(), 0);
  EXPECT_EQ(theme.FrameInsetY(), 0);
  Run(u"SetThemeFrame(0,256,0,128,4)");
  EXPECT_EQ(theme.FrameInsetX(), 4);
  EXPECT_EQ(theme.FrameInsetY(), 0);
  Run(u"SetThemeFrame(0,256,0,128,4,2.5)");
  EXPECT_EQ(theme.FrameInsetY(), 2.5f);
}

TEST_F(ThemeCommandsTest, HalfTheElementCommandsSwapTheirLastTwoArguments) {
  struct Case {
    std::u16string name;
    ThemePart part;
    bool swapped;
  };
  const Case cases[] = {
      {u"SetThemeCntrlBackground", ThemePart::kControlBackground, true},
      {u"SetThemeSliderBackground", ThemePart::kSliderBackground, false},
      {u"SetThemeSliderArrows", ThemePart::kSliderArrows, true},
      {u"SetThemeSlider", ThemePart::kSlider, false},
      {u"SetSliderBar", ThemePart::kSliderBar, true},
      {u"SetSliderBarBtn", ThemePart::kSliderBarButton, true},
      {u"SetThemeBasicEditBox", ThemePart::kBasicEditBox, true},
      {u"SetThemeMeterBackground", ThemePart::kMeterBackground, false},
      {u"SetThemeMeterOverlay", ThemePart::kMeterOverlay, false},
      {u"SetThemeMeter", ThemePart::kMeter, false},
      {u"SetThemeStdButton", ThemePart::kStdButton, true},
  };
  for (const Case& c : cases) {
    // Each part must start unset, so the check after Run proves that this command, and not an
    // earlier case, set it. The name is turned into UTF-8 only for the failure message.
    EXPECT_FALSE(theme.Element(c.part).has_value()) << Utf16ToUtf8(c.name);
    Run(c.name + u"(1,2,3,4)");
    const ThemeElement expected = c.swapped ? ThemeElement{1, 2, 4, 3} : ThemeElement{1, 2, 3, 4};
    EXPECT_EQ(Element(c.part), expected) << Utf16ToUtf8(c.name);
  }
}

TEST_F(ThemeCommandsTest, TextColourSetsTheHalfColourAndTheFontNameStartsAsDefault) {
  EXPECT_EQ(theme.TextColour(), (ThemeColour{0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(theme.FontName(), u"Default");
  // One text runs three commands in turn; the font name and the texture file are given as bare,
  // unquoted arguments.
  Run(u"SetThemeTextColor(1,0,0) UISetThemeFont(Title) SetThemeTexture(theme.png)");
  EXPECT_EQ(theme.TextColour(), (ThemeColour{1, 0, 0}));
  // The half colour is the text colour halved per channel, so 1,0,0 becomes 0.5,0,0; the highlight
  // stays white.
  EXPECT_EQ(theme.HalfTextColour(), (ThemeColour{0.5f, 0, 0}));
  EXPECT_EQ(theme.HighlightColour(), (ThemeColour{1, 1, 1}));
  EXPECT_EQ(theme.FontName(), u"Title");
  EXPECT_EQ(theme.TextureName(), u"theme.png");
}

TEST_F(ThemeCommandsTest, TooFewArgumentsLogTheCommandsMessageAndChangeNothing) {
  struct Case {
    std::u16string call;
    std::u16string line;
  };
  // Some commands log with this prefix and some without, so each case spells out the whole line,
  // and Contains matches it anywhere in the captured log.
  const std::u16string old = u"ProcessPendingCommands-CMD_";
  const Case cases[] = {
      {u"SetThemeCntrlBackground(1,2,3)", old + u"SetThemeCntrlBackground incorrect parameter count: 3"},
      {u"SetThemeSliderBackground(1)", old + u"SetThemeSliderBackground incorrect parameter count: 1"},
      {u"SetThemeSliderArrows(1,2)", old + u"SetThemeSliderArrows incorrect parameter count: 2"},
      {u"SetThemeSlider(1,2,3)", old + u"SetThemeSlider incorrect parameter count: 3"},
      {u"SetThemeCheckBox(1,2,3)", u"SetThemCheckBox incorrect parameter count: 3"},
      {u"SetSliderBar(1,2,3)", u"SetSliderBar incorrect parameter count: 3"},
      {u"SetSliderBarBtn(1,2,3)", u"SetSliderBarBtn incorrect parameter count: 3"},
      {u"SetThemeFrame(1,2,3)", u"SetThemeFrame incorrect parameter count: 3"},
      {u"SetThemeFrameCloseBtn(1,2,3)", u"SetThemeFrameCloseBtn incorrect parameter count: 3"},
      {u"SetThemeBasicEditBox(1,2,3)", u"SetThemeBasicEditBox incorrect parameter count: 3"},
      {u"SetThemeMeterBackground(1,2,3)", old + u"SetThemeMeterBackground incorrect parameter count: 3"},
      {u"SetThemeMeterOverlay(1,2,3)", old + u"SetThemeMeterOverlay incorrect parameter count: 3"},
      {u"SetThemeMeter(1,2,3)", old + u"SetThemeMeter incorrect parameter count: 3"},
      {u"SetThemeStdButton(1,2,3)", old + u"SetThemeStdButton incorrect parameter count: 3"},
      {u"SetThemeTextColor(1,2)", u"SetThemeTextColor incorrect parameter count: 2"},
  };
  for (const Case& c : cases) {
    // A fresh CapturedLog per case means a line logged by an earlier case cannot satisfy this one.
    testing::CapturedLog log;
    Run(c.call);
    EXPECT_TRUE(log.Contains(c.line)) << Utf16ToUtf8(c.call);
  }
  // No failed call may set anything: every ThemePart below kCount stays unset, and colour, font
  // name and texture name keep their starting values, the texture name being empty.
  for (size_t part = 0; part < size_t(ThemePart::kCount); ++part)
    EXPECT_FALSE(theme.Element(ThemePart(part)).has_value()) << part;
  EXPECT_EQ(theme.TextColour(), (ThemeColour{0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(theme.FontName(), u"Default");
  EXPECT_EQ(theme.TextureName(), u"");
}

TEST(UiThemeTest, OverlayListIsEmptiedWhenTaken) {
  // Overlays come back in the order they were added, with names as given, and taking them leaves
  // the list empty.
  UiTheme theme;
  theme.AddOverlay(u"TOOLTIP");
  theme.AddOverlay(u"menu");
  EXPECT_EQ(theme.OverlayCount(), 2u);
  EXPECT_EQ(theme.TakeOverlays(), (std::vector<std::u16string>{u"TOOLTIP", u"menu"}));
  EXPECT_EQ(theme.OverlayCount(), 0u);
}

}  // namespace
}  // namespace zy
