// Menus in the real client under Xvfb: a frame's background from the theme
// texture and texts' glyphs in their colours where they were aligned; a
// frame turned off fades through the colours in between, is gone after its
// fade and takes no clicks once gone; of two overlapping frames a click on
// the lower brings it on top. Input comes through xdotool on a display of
// the test's own, held over several frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/background_client.hpp"
#include "e2e/client_test.hpp"
#include "e2e/input_display.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/screenshot_pixels.hpp"
#include "render/texture_test_images.hpp"

namespace zy::e2e {
namespace {

using testing::PngBytes;
using testing::SolidImage;

void MenuPause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool MenuLogHas(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Pixels of a rectangle close to a colour.
int PixelsNear(const Screenshot& shot, int x0, int y0, int x1, int y1, const Rgb& colour,
               int tolerance) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += bool(NearColor(shot.At(x, y), colour, tolerance));
  }
  return count;
}

// A white theme texture: frames show the colour UISetColor gives them.
ClientRunOptions WhiteThemeOptions() {
  ClientRunOptions options;
  options.timeoutSeconds = 40;
  options.files["Textures/white.png"] = PngBytes(SolidImage(8, 8, {255, 255, 255, 255}));
  return options;
}

constexpr const char* kWhiteTheme =
    "SetClearColor(0,0,1) SetTexturePath(Textures\\) SetThemeTexture(white.png)\n"
    "SetThemeFrame(0,8,0,8)\n";

class MenuClientTest : public ClientTest {
 protected:
  ScopedNoLeakCheck m_noLeakCheck;
};

// 640 x 480. The frame covers (120, 90) .. (520, 390) of the window; the
// yellow text sits 20, 40 inside it; the red one is aligned to the top left.
TEST_F(MenuClientTest, AFrameShowsTheThemeTextureAndTextsTheirGlyphsWhereAligned) {
  ClientRunOptions options;
  options.files["Textures/theme.png"] = PngBytes(SolidImage(16, 16, {0, 255, 0, 255}));
  Run("SetClearColor(0,0,1) GenerateInGameFont(Default,512,20,DejaVu Sans,ENGLISH)\n"
      "SetTexturePath(Textures\\) SetThemeTexture(theme.png) SetThemeFrame(0,16,0,16)\n"
      "UICreateFrame(win,,0,-200,-150,400,300)\n"
      "UICreateText(label,win,HELLO,20,40,400,0,1,1,0)\n"
      "UICreateText(corner,NOPARENT,WORLD,0,0,400,0,1,0,0) UISetPosition(corner,TOPLEFT)\n"
      "@500 SaveScreenshot(menu.png)\n"
      "@700 QuitApp()\n",
      options);
  Screenshot shot(m_run.userFolder / "menu.png");
  ASSERT_TRUE(shot.Valid()) << m_run.log;
  EXPECT_TRUE(NearColor(shot.At(60, 460), {0, 0, 255}));   // outside: the clear colour
  EXPECT_TRUE(NearColor(shot.At(500, 370), {0, 255, 0}));  // the frame's background
  EXPECT_TRUE(NearColor(shot.At(130, 380), {0, 255, 0}));
  // The label's glyphs, yellow, right of and below its corner (140, 130) only.
  EXPECT_GT(PixelsNear(shot, 140, 130, 260, 160, {255, 255, 0}, 60), 20);
  EXPECT_EQ(PixelsNear(shot, 120, 90, 139, 129, {255, 255, 0}, 60), 0);
  // The aligned text in red at the window's top left corner.
  EXPECT_GT(PixelsNear(shot, 0, 0, 120, 30, {255, 0, 0}, 60), 20);
  EXPECT_EQ(PixelsNear(shot, 0, 40, 120, 80, {255, 0, 0}, 60), 0);
  EXPECT_EQ(m_run.log.find("cannot find function in this range!!::UICreateText"),
            std::string::npos);
  EXPECT_EQ(m_run.log.find("cannot find function in this range!!::UISetPosition"),
            std::string::npos);
}

class MenuInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XdotoolAvailable()) GTEST_SKIP() << "no xdotool";
    if (!m_display.Ready()) GTEST_SKIP() << "no Xvfb for a display of the test's own";
  }
  void WaitAndFocus(BackgroundClient& client) {
    ASSERT_TRUE(client.WaitForLog(
        [](const std::vector<std::string>& lines) { return MenuLogHas(lines, "ready"); }));
    ASSERT_TRUE(
        Xdotool("search --sync --name ZyWinClient windowfocus %1 "
                "mousemove --window %1 320 240"));
    MenuPause(200);
  }
  void HoldKey(const std::string& key) {
    ASSERT_TRUE(Xdotool("keydown " + key));
    MenuPause(200);
    ASSERT_TRUE(Xdotool("keyup " + key));
  }
  void ClickAt(int x, int y) {
    ASSERT_TRUE(Xdotool("search --name ZyWinClient mousemove --window %1 " + std::to_string(x) +
                        " " + std::to_string(y)));
    MenuPause(150);
    ASSERT_TRUE(Xdotool("mousedown 1"));
    MenuPause(200);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    MenuPause(150);
  }

  InputDisplay m_display;
  ScopedNoLeakCheck m_noLeakCheck;
};

// A green frame over (220, 140) .. (420, 340) fades out over a second; once
// gone, a drag across it moves nothing: shown again at once, it is where it was.
TEST_F(MenuInputTest, TurnMenuOffFadesOutAndAGoneFrameTakesNoInput) {
  BackgroundClient client(
      std::string(kWhiteTheme) +
          "UICreateFrame(f,,0,-100,-100,200,200) UISetColor(f,0,1,0,1) UISetDragState(f,true)\n"
          "UISetGameInputFilter(f,false)\n"
          "CreateEntity(p) BindControlsToEntity(p)\n"
          "DefMacro(showit,\"TurnMenuOn(f,0) SaveScreenshot(after.png) Log(shown)\")\n"
          "AddControlEvent(p,A,OnDown,DoScript,NONE,Show,RunMacro(showit))\n"
          "AddControlEvent(p,Q,OnDown,DoScript,NONE,Quit,QuitApp())\n"
          "@300 TurnMenuOff(f,1000)\n"
          "@800 SaveScreenshot(mid.png)\n"
          "@1600 SaveScreenshot(gone.png) Log(ready)\n",
      WhiteThemeOptions());
  WaitAndFocus(client);
  ASSERT_TRUE(Xdotool("mousedown 1"));
  for (int x = 330; x <= 420; x += 30) {
    MenuPause(80);
    ASSERT_TRUE(
        Xdotool("search --name ZyWinClient mousemove --window %1 " + std::to_string(x) + " 240"));
  }
  MenuPause(150);
  ASSERT_TRUE(Xdotool("mouseup 1"));
  MenuPause(150);
  HoldKey("a");
  EXPECT_TRUE(client.WaitForLog(
      [](const std::vector<std::string>& lines) { return MenuLogHas(lines, "shown"); }, 10));
  MenuPause(300);
  HoldKey("q");
  const ClientRun& run = client.Finish();
  EXPECT_EQ(run.exitCode, 0) << run.log;
  Screenshot mid(run.userFolder / "mid.png"), gone(run.userFolder / "gone.png"),
      after(run.userFolder / "after.png");
  ASSERT_TRUE(mid.Valid() && gone.Valid() && after.Valid()) << run.log;
  const Rgb half = mid.At(320, 240);
  EXPECT_EQ(half[0], 0);
  EXPECT_GT(half[1], 50);
  EXPECT_LT(half[1], 205);
  EXPECT_GT(half[2], 50);
  EXPECT_LT(half[2], 205);
  EXPECT_TRUE(NearColor(gone.At(320, 240), {0, 0, 255}));
  EXPECT_TRUE(NearColor(after.At(240, 240), {0, 255, 0}));  // not dragged to the right
  EXPECT_TRUE(NearColor(after.At(470, 240), {0, 0, 255}));
}

// Red under green, overlapping over (270, 140) .. (370, 340); a click on the
// red one's own part brings it on top.
TEST_F(MenuInputTest, AClickOnTheLowerOfTwoOverlappingFramesBringsItOnTop) {
  BackgroundClient client(
      std::string(kWhiteTheme) +
          "UICreateFrame(low,,0,-150,-100,200,200) UICreateFrame(high,,0,-50,-100,200,200)\n"
          "UISetColor(low,1,0,0,1) UISetColor(high,0,1,0,1)\n"
          "UISetGameInputFilter(low,false) UISetGameInputFilter(high,false)\n"
          "CreateEntity(p) BindControlsToEntity(p)\n"
          "AddControlEvent(p,A,OnDown,DoScript,NONE,Shot,SaveScreenshot(after.png) Log(shot))\n"
          "AddControlEvent(p,Q,OnDown,DoScript,NONE,Quit,QuitApp())\n"
          "@400 SaveScreenshot(before.png) Log(ready)\n",
      WhiteThemeOptions());
  WaitAndFocus(client);
  ClickAt(200, 240);
  HoldKey("a");
  EXPECT_TRUE(client.WaitForLog(
      [](const std::vector<std::string>& lines) { return MenuLogHas(lines, "shot"); }, 10));
  MenuPause(300);
  HoldKey("q");
  const ClientRun& run = client.Finish();
  EXPECT_EQ(run.exitCode, 0) << run.log;
  Screenshot before(run.userFolder / "before.png"), after(run.userFolder / "after.png");
  ASSERT_TRUE(before.Valid() && after.Valid()) << run.log;
  EXPECT_TRUE(NearColor(before.At(320, 300), {0, 255, 0}));
  EXPECT_TRUE(NearColor(after.At(320, 300), {255, 0, 0}));
  EXPECT_TRUE(NearColor(after.At(200, 300), {255, 0, 0}));
  EXPECT_TRUE(NearColor(after.At(400, 300), {0, 255, 0}));
}

}  // namespace
}  // namespace zy::e2e
