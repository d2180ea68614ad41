// The render device seen from scripts: the capability values agree with
// what the probe logged, and the clear colour a script sets is what a
// screenshot of the drawn frame shows.
#include <gtest/gtest.h>

#include <string>

#include "e2e/client_test.hpp"
#include "e2e/screenshot_pixels.hpp"

namespace zy::e2e {
namespace {

class RenderTest : public ClientTest {
 protected:
  // The log line that follows `line`, or empty.
  std::string LineAfter(const std::string& line) const {
    const int i = m_run.LineIndex(line);
    return i >= 0 && i + 1 < int(m_run.logLines.size()) ? m_run.logLines[i + 1] : "";
  }
};

TEST_F(RenderTest, CapabilityValuesMatchWhatTheProbeLogged) {
  const auto& run = Run(
      "Log(size ,&CAP_TEXTURESIZE)\n"
      "Log(max size ,&CAP_MaxTextureSize)\n"
      "Log(vendor [,&CAP_Vendor,])\n"
      "Log(flags ,&CAP_renderTargetSupport,&CAP_ShaderInterfaceAvail,&CAP_multiSampleSupport)\n"
      "QuitApp()\n");
  // The probe's lines come first, before the engine's.
  EXPECT_EQ(run.logLines.front(), "InitRenderSurface:Success") << run.log;
  EXPECT_LT(run.LineIndex("Accelleration Type"), run.LineIndex("Unicode character size: 2"));
  const std::string size_line = "Max Texture Size supported ";
  std::string size;
  for (const std::string& line : run.logLines) {
    if (line.rfind(size_line, 0) == 0) size = line.substr(size_line.size());
  }
  ASSERT_FALSE(size.empty()) << run.log;
  EXPECT_TRUE(run.HasLine("size " + size)) << run.log;
  EXPECT_TRUE(run.HasLine("max size " + size));
  // The vendor is logged on the line before "Accelleration Type".
  const int accel = run.LineIndex("Accelleration Type");
  ASSERT_GT(accel, 0);
  EXPECT_TRUE(run.HasLine("vendor [" + run.logLines[accel - 1] + "]")) << run.log;
  // llvmpipe offers frame buffer objects, shader objects and multisampling.
  EXPECT_TRUE(run.HasLine("flags 111")) << run.log;
}

TEST_F(RenderTest, ScreenshotsShowTheClearColourOfTheirFrame) {
  const auto& run = Run(
      // A colour set in a tick clears the frames of the following ticks;
      // the gaps leave several ticks in between even on a slow machine.
      "SetClearColor(0.2,0.4,0.8)\n"
      "@300 SaveScreenshot(blue.png)\n"
      "@400 SetClearColor(1,0.5,0)\n"
      "@700 SaveScreenshot(orange.png)\n"
      "@800 QuitApp()\n");
  const std::pair<const char*, Rgb> shots[] = {{"blue.png", {51, 102, 204}},
                                               {"orange.png", {255, 128, 0}}};
  for (const auto& [name, color] : shots) {
    Screenshot image(run.userFolder / name);
    ASSERT_TRUE(image.Valid()) << name << ": " << IMG_GetError() << "\n" << run.log;
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 480);
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {320, 240}, {5, 470}}) {
      EXPECT_TRUE(NearColor(image.At(x, y), color, 2)) << name << " at " << x << "," << y;
    }
  }
}

TEST_F(RenderTest, ScreenshotOutsideThePerUserFolderIsRefused) {
  const auto& run = Run("SaveScreenshot(../escape.png)\nQuitApp()\n");
  EXPECT_TRUE(run.HasLine("SaveScreenshot needs a plain file name:../escape.png")) << run.log;
  EXPECT_FALSE(std::filesystem::exists(run.userFolder.parent_path() / "escape.png"));
}

}  // namespace
}  // namespace zy::e2e
