// The custom render pipeline in the real client under Xvfb, checked on its
// screenshots: a scene drawn into a render target and shown on a screen
// quad, a pipeline that never swaps, and textures from a PNG file, from a
// ZIP bin and an "NX_" texture with its alpha map, each on a screen quad.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "assets/zip_writer.hpp"
#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/screenshot_pixels.hpp"
#include "render/texture_test_images.hpp"

namespace zy::e2e {
namespace {

using testing::PngBytes;
using testing::Rgba8;
using testing::SolidImage;

// Draws `quad` over the whole window every frame and swaps.
std::string ShowQuadPipeline(const std::string& quad) {
  return "ClearCustomRenderPipeline() AddRenderPipelineEvent(SetViewToOrtho) "
         "AddRenderPipelineEvent(Clear) AddRenderPipelineEvent(DrawScreenQuad," +
         quad +
         ") "
         "AddRenderPipelineEvent(SwapBuffers)\n";
}

// Top half red, bottom half green: an upside-down texture shows.
testing::TestImage SplitImage() {
  return testing::MakeImage(4, 4, false, [](int, int y) {
    return y < 2 ? Rgba8{230, 20, 20, 255} : Rgba8{20, 200, 40, 255};
  });
}

class PipelineTest : public ClientTest {
 protected:
  ScopedNoLeakCheck m_noLeakCheck;
  ::testing::AssertionResult ShowsSplit(const std::string& name) {
    Screenshot shot(m_run.userFolder / name);
    if (!shot.Valid()) return ::testing::AssertionFailure() << name << " missing\n" << m_run.log;
    for (int x : {20, 320, 620}) {
      if (auto top = NearColor(shot.At(x, 40), {230, 20, 20}); !top) return top << " top " << x;
      if (auto bottom = NearColor(shot.At(x, 440), {20, 200, 40}); !bottom)
        return bottom << " bottom " << x;
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult ShowsColor(const std::string& name, const Rgb& color) {
    Screenshot shot(m_run.userFolder / name);
    if (!shot.Valid()) return ::testing::AssertionFailure() << name << " missing\n" << m_run.log;
    for (const auto& [x, y] : {std::pair{5, 5}, {320, 240}, {634, 474}}) {
      if (auto near = NearColor(shot.At(x, y), color); !near)
        return near << " at " << x << "," << y;
    }
    return ::testing::AssertionSuccess();
  }
};

// The image goes into the target through one quad and comes out on the
// window through another, upright both times; the window's own clear
// (blue) is covered.
TEST_F(PipelineTest, SceneInARenderTargetShownOnAScreenQuad) {
  ClientRunOptions options;
  options.files["Textures/split.png"] = PngBytes(SplitImage());
  Run("SetTexturePath(Textures\\) SetClearColor(0,0,1)\n"
      "CreateRenderTarget(rt,1) CreateScreenQuad(image,split.png) CreateScreenQuad(show,rt)\n"
      "AddRenderPipelineEvent(SetRenderTarget,rt) AddRenderPipelineEvent(Clear) "
      "AddRenderPipelineEvent(SetViewToPerspective) AddRenderPipelineEvent(DrawScene) "
      "AddRenderPipelineEvent(SetViewToOrtho) AddRenderPipelineEvent(DrawScreenQuad,image) "
      "AddRenderPipelineEvent(SetRenderTarget) AddRenderPipelineEvent(Clear) "
      "AddRenderPipelineEvent(DrawScreenQuad,show) AddRenderPipelineEvent(SwapBuffers)\n"
      "@300 SaveScreenshot(target.png)\n"
      "@400 QuitApp()\n",
      options);
  EXPECT_TRUE(m_run.HasLine("FBO initialized ::rt")) << m_run.log;
  EXPECT_TRUE(ShowsSplit("target.png"));
}

// A screenshot is taken from the frame that is shown: one asked for while
// the pipeline draws red frames without swapping comes from the first
// frame shown after it, a default frame cleared green. (A clear colour
// applies from the tick after the one that sets it.)
TEST_F(PipelineTest, PipelineWithoutSwapBuffersLeavesTheScreenUnchanged) {
  Run("SetClearColor(0,0,1)\n"
      "@300 SaveScreenshot(before.png)\n"
      "@400 SetClearColor(1,0,0) AddRenderPipelineEvent(Clear) SaveScreenshot(during.png)\n"
      "@700 SetClearColor(0,1,0)\n"
      "@900 ClearCustomRenderPipeline()\n"
      "@1100 QuitApp()\n");
  EXPECT_TRUE(ShowsColor("before.png", {0, 0, 255}));
  EXPECT_TRUE(ShowsColor("during.png", {0, 255, 0}));
}

TEST_F(PipelineTest, TexturesFromAFileAndFromAZipBinOnScreenQuads) {
  ClientRunOptions options;
  options.files["Textures/split.png"] = PngBytes(SplitImage());
  options.files["tex.zip"] =
      testing::MakeZip({{"textures/olive.png", PngBytes(SolidImage(8, 8, {120, 140, 30, 255}))}});
  Run("SetTexturePath(Textures\\) CreateScreenQuad(file,split.png)\n" + ShowQuadPipeline("file") +
          "@300 SaveScreenshot(file.png)\n"
          "@400 FileToBin(tex.zip) SetTexturePath(Textures\\) CreateScreenQuad(bin,olive.png) " +
          ShowQuadPipeline("bin") +
          "@700 SaveScreenshot(bin.png)\n"
          "@800 QuitApp()\n",
      options);
  EXPECT_TRUE(ShowsSplit("file.png"));
  EXPECT_TRUE(ShowsColor("bin.png", {120, 140, 30}));
}

// "NX_" swaps red and alpha: the alpha map's red is what the quad shows in red.
TEST_F(PipelineTest, NormalMapTextureWithItsAlphaMapOnAScreenQuad) {
  ClientRunOptions options;
  options.files["Textures/NX_bump.png"] = PngBytes(SolidImage(4, 4, {10, 200, 30, 255}));
  options.files["Textures/A_NX_bump.png"] = PngBytes(SolidImage(4, 4, {240, 0, 0, 255}));
  Run("SetTexturePath(Textures\\) CreateScreenQuad(bump,NX_bump.png)\n" + ShowQuadPipeline("bump") +
          "@300 SaveScreenshot(bump.png)\n"
          "@400 QuitApp()\n",
      options);
  EXPECT_TRUE(ShowsColor("bump.png", {240, 200, 30}));
}

}  // namespace
}  // namespace zy::e2e
