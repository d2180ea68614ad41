// The render commands run as script text on a state manager over a fake
// driver: argument counts, conversions, refusals and their log lines.
#include "render/gl/render_commands.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/rotation.hpp"
#include "platform/engine_folders.hpp"
#include "platform/text.hpp"
#include "render/gl/state_manager.hpp"
#include "render_test_support.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

class RenderCommandsTest : public ::testing::Test {
 protected:
  RenderCommandsTest() {
    state.SetScreenSize(640, 480);
    RegisterRenderCommands(processor, state, folders);
    // Setup calls are dropped so tests see only the GL calls their own commands make.
    fake.gl->calls.clear();
  }
  void Run(std::u16string_view text) { processor.RunText(text); }

  testing::RenderLog log;
  testing::FakeDevice fake;
  // fake.gl stays with the test after the device is moved, so the GL calls can still be read.
  ZyStateManager state{std::move(fake.device)};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  EngineFolders folders;
};

TEST_F(RenderCommandsTest, SetFarClipPlaneTakesFarAndOptionallyNear) {
  // With one argument only the far plane changes and near stays at 1.
  Run(u"SetFarClipPlane(5000)");
  EXPECT_EQ(state.Projection().FarClip(), 5000.0f);
  EXPECT_EQ(state.Projection().NearClip(), 1.0f);
  Run(u"SetFarClipPlane(6000,0.5)");
  EXPECT_EQ(state.Projection().FarClip(), 6000.0f);
  EXPECT_EQ(state.Projection().NearClip(), 0.5f);
}

TEST_F(RenderCommandsTest, SetFarClipPlaneRefusesPlanesThatDivideByZero) {
  // Three refusals: a near plane of 0, a far plane of 0.2 below the current near of 1, and near
  // equal to far. Each log line shows far, then near.
  Run(u"SetFarClipPlane(5000,0) SetFarClipPlane(0.2) SetFarClipPlane(100,100)");
  EXPECT_TRUE(log.Contains(u"SetFarClipPlane planes would divide by zero, far,near:5000,0"));
  EXPECT_TRUE(log.Contains(u"SetFarClipPlane planes would divide by zero, far,near:0.2,1"));
  EXPECT_TRUE(log.Contains(u"SetFarClipPlane planes would divide by zero, far,near:100,100"));
  // Refused commands leave the planes as they were before.
  EXPECT_EQ(state.Projection().FarClip(), 10000.0f);
  EXPECT_EQ(state.Projection().NearClip(), 1.0f);
}

// One row of the LOD table: the field of view to set, the commands to run, and the distance and
// region factors and log line expected after them.
struct LodBasisCase {
  float fovDegrees;          // the field of view before the commands
  std::u16string commands;
  float distance;            // the factors after them
  float region;
  std::u16string logLine;    // empty: none expected
};

// gtest prints a failing row as its field of view and command text.
void PrintTo(const LodBasisCase& c, std::ostream* os) {
  *os << c.fovDegrees << " degrees, " << Utf16ToUtf8(c.commands);
}

class SetFovLodBasisTest : public RenderCommandsTest,
                           public ::testing::WithParamInterface<LodBasisCase> {};

// The field of view is set before the commands. After them the factors are checked, along with the
// only SetFovLodBasis line logged, or that none was logged.
TEST_P(SetFovLodBasisTest, SetsTheFactorsAtOnceOrLogsAndKeepsThem) {
  const LodBasisCase& c = GetParam();
  ASSERT_TRUE(state.Projection().SetFieldOfView(DegreesToRadians(c.fovDegrees)));
  Run(c.commands);
  const LodFactors& factors = state.Projection().Lod().Factors();
  EXPECT_FLOAT_EQ(factors.distance, c.distance);
  EXPECT_FLOAT_EQ(factors.region, c.region);
  std::vector<std::u16string> logged;
  for (const std::u16string& line : log.Lines()) {
    if (line.starts_with(u"SetFovLodBasis")) logged.push_back(line);
  }
  EXPECT_EQ(logged, c.logLine.empty() ? std::vector<std::u16string>{}
                                      : std::vector<std::u16string>{c.logLine});
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetFovLodBasisTest,
    ::testing::Values(
        LodBasisCase{60, u"SetFovLodBasis(60)", 1, 1, u""},
        LodBasisCase{30, u"SetFovLodBasis(60)", 0.5f, 4, u""},
        LodBasisCase{60, u"SetFovLodBasis(30)", 2, 0.25f, u""},
        LodBasisCase{30, u"SetFovLodBasis(60) SetFovLodBasis(0)", 1, 1, u""},
        LodBasisCase{30, u"SetFovLodBasis(60) SetFovLodBasis(-10)", 0.5f, 4,
                     u"SetFovLodBasis needs a field of view of 0 degrees or more:-10"},
        LodBasisCase{30, u"SetFovLodBasis(60) SetFovLodBasis(wide)", 0.5f, 4,
                     u"SetFovLodBasis needs a field of view of 0 degrees or more:wide"},
        LodBasisCase{30, u"SetFovLodBasis(60) SetFovLodBasis(60x)", 0.5f, 4,
                     u"SetFovLodBasis needs a field of view of 0 degrees or more:60x"},
        LodBasisCase{30, u"SetFovLodBasis(60) SetFovLodBasis(1e999)", 0.5f, 4,
                     u"SetFovLodBasis needs a field of view of 0 degrees or more:1e999"},
        LodBasisCase{30, u"SetFovLodBasis(60) SetFovLodBasis()", 0.5f, 4,
                     u"SetFovLodBasis needs a field of view of 0 degrees or more:"}));

TEST_F(RenderCommandsTest, LodFactorsFollowLaterFieldOfViewChanges) {
  Run(u"SetFovLodBasis(60)");
  ASSERT_TRUE(state.Projection().SetFieldOfView(DegreesToRadians(45)));
  EXPECT_FLOAT_EQ(state.Projection().Lod().Factors().distance, 0.75f);
  EXPECT_FLOAT_EQ(state.Projection().Lod().Factors().region, 16.0f / 9.0f);
}

TEST_F(RenderCommandsTest, ColoursKeepAlphaUnlessGiven) {
  Run(u"SetClearColor(0.5,0.25,1,0.1) SetPreviewBkColor(1,0,0)");
  EXPECT_EQ(state.sceneClearColor, (Rgba{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(state.previewClearColor, (Rgba{1, 0, 0, 1}));
  // The preview colour takes a given fourth value. A two-argument SetClearColor is refused and
  // leaves the scene colour from the first run.
  Run(u"SetPreviewBkColor(0,1,0,0.5) SetClearColor(1,1)");
  EXPECT_EQ(state.previewClearColor, (Rgba{0, 1, 0, 0.5f}));
  EXPECT_TRUE(log.Contains(u"SetClearColor incorrect parameter count: 2"));
  EXPECT_EQ(state.sceneClearColor, (Rgba{0.5f, 0.25f, 1, 1}));
}

TEST_F(RenderCommandsTest, EnableFogNeedsSixArguments) {
  // Five arguments are refused and fog stays off.
  Run(u"EnableFog(1,10,200,0.5,0.5)");
  EXPECT_TRUE(log.Contains(u"EnableFog incorrect parameter count: 5"));
  EXPECT_FALSE(state.Fog().IsOn());
  // With six arguments fog turns on even with x as the first one. Start and end come from
  // arguments 2 and 3, and the colour's alpha ends as 0.
  Run(u"EnableFog(x,10,200,0.5,0.25,1)");
  EXPECT_TRUE(state.Fog().IsOn());
  EXPECT_EQ(state.Fog().Start(), 10.0f);
  EXPECT_EQ(state.Fog().End(), 200.0f);
  EXPECT_EQ(state.Fog().Color(), (Rgba{0.5f, 0.25f, 1, 0}));
  Run(u"DisableFog()");
  EXPECT_FALSE(state.Fog().IsOn());
}

TEST_F(RenderCommandsTest, DefaultLightsAndLightCount) {
  // Light2 is index 1 and Light1 is index 0. The colour gets alpha 1, the position gets w 0, and
  // the changed light is flagged.
  Run(u"SetDefaultLight2Color(0.5,0.25,0) SetDefaultLight1Position(1,2,3) SetMaxLights(3)");
  const LightParams& second = state.Lighting().DefaultLight(1);
  EXPECT_EQ(second.diffuse, (Rgba{0.5f, 0.25f, 0, 1}));
  EXPECT_TRUE(second.changed);
  EXPECT_EQ(state.Lighting().DefaultLight(0).position, (std::array<float, 4>{1, 2, 3, 0}));
  EXPECT_EQ(state.Lighting().MaxLights(), 3);
  Run(u"SetDefaultLight1Color(1,1)");
  EXPECT_TRUE(log.Contains(u"SetDefaultLight1Color incorrect parameter count: 2"));
}

TEST_F(RenderCommandsTest, LockMaterialCommitsItsDiffuseColourAndLocks) {
  // The red, green and blue values reach the driver as the diffuse colour with alpha 1, and the
  // fourth value as shininess, before the material is locked.
  Run(u"LockMaterial(1,0,0,10)");
  EXPECT_TRUE(state.Material().Locked());
  EXPECT_EQ(fake.gl->Named("Materialfv").back(),
            (GlCall{"Materialfv", {GL_FRONT_AND_BACK, GL_DIFFUSE, 1, 0, 0, 1}}));
  EXPECT_EQ(fake.gl->Named("Materialf"),
            (std::vector<GlCall>{{"Materialf", {GL_FRONT_AND_BACK, GL_SHININESS, 10}}}));
  Run(u"UnLockMaterial()");
  EXPECT_FALSE(state.Material().Locked());
}

TEST_F(RenderCommandsTest, ViewSwapAndScreenSize) {
  Run(u"ViewSwap(true)");
  EXPECT_TRUE(state.Projection().ViewRotated());
  Run(u"ViewSwap(false)");
  EXPECT_FALSE(state.Projection().ViewRotated());

  // ScreenSizeToDyn writes only into dynamic values that already exist, so both are added first.
  processor.DynValues().AddFloat(u"w", 0);
  processor.DynValues().AddFloat(u"h", 0);
  // The second call names a value that was never added. It is logged, and the sizes from the first
  // call remain.
  Run(u"ScreenSizeToDyn(w,h) ScreenSizeToDyn(w,missing)");
  float w = 0, h = 0;
  ASSERT_TRUE(processor.DynValues().GetFloat(u"w", w));
  ASSERT_TRUE(processor.DynValues().GetFloat(u"h", h));
  EXPECT_EQ(w, 640.0f);
  EXPECT_EQ(h, 480.0f);
  EXPECT_TRUE(log.Contains(u"ScreenSizeToDyn setvalue failed:missing"));
}

TEST_F(RenderCommandsTest, SaveScreenshotTakesOnlyPlainNamesInThePerUserFolder) {
  // With no per-user folder set, even a plain name is refused.
  Run(u"SaveScreenshot(shot.png)");
  EXPECT_TRUE(log.Contains(u"SaveScreenshot has no per-user folder for:shot.png"));
  folders.user = u"/tmp/zy-user/";
  // Names with a parent step or a path separator, and the empty name, are refused, and no
  // screenshot is queued.
  Run(u"SaveScreenshot(../up.png) SaveScreenshot(a/b.png) SaveScreenshot()");
  EXPECT_TRUE(log.Contains(u"SaveScreenshot needs a plain file name:../up.png"));
  EXPECT_TRUE(log.Contains(u"SaveScreenshot needs a plain file name:a/b.png"));
  EXPECT_TRUE(log.Contains(u"SaveScreenshot needs a plain file name:"));
  EXPECT_FALSE(state.Screenshots().Pending());
  Run(u"SaveScreenshot(shot.png)");
  // A plain name in the per-user folder leaves a screenshot pending instead of refusing it.
  EXPECT_TRUE(state.Screenshots().Pending());
}

TEST_F(RenderCommandsTest, SetVsyncReachesTheDevice) {
  // The fake device does not support a swap interval, so the request is logged.
  Run(u"SetVsync(2)");
  EXPECT_TRUE(log.Contains(u"SetVsync swap interval not supported by the driver:2"));
}

}  // namespace
}  // namespace zy
