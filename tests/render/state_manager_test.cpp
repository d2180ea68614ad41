// The state manager on a fake driver: the initial GL state, vsync, frame
// statistics, the projections and the frame's end with its screenshots.
#include "render/gl/state_manager.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scratch_folder.hpp"
#include "render/gl/projection.hpp"
#include "render_test_support.hpp"

namespace zy {
namespace {

using testing::FakeDevice;
using testing::FakeDriver;
using testing::RenderLog;

// Each Build replaces the fake device and the manager, so one test can try several drivers in
// turn; log collects the lines the code logs during the test.
class StateManagerTest : public ::testing::Test {
 protected:
  // Builds the state manager; the GL keeps the calls of its set-up.
  ZyStateManager& Build(const FakeDriver& driver = {}) {
    // The device is moved into the manager, but fake stays alive in the fixture, so gl, surface
    // and swapIntervals can still be read after Build.
    fake = std::make_unique<FakeDevice>(driver);
    gl = fake->gl;
    state = std::make_unique<ZyStateManager>(std::move(fake->device));
    // The default fake surface gives the 640x480 screen that the projection test expects.
    state->SetScreenSize(fake->surface.width, fake->surface.height);
    return *state;
  }

  RenderLog log;
  std::unique_ptr<FakeDevice> fake;
  RecordingGlApi* gl = nullptr;
  std::unique_ptr<ZyStateManager> state;
};

// Units beyond the driver's count would be GL errors: the loop stops there.
TEST_F(StateManagerTest, InitialStateEnablesTexturingOnEveryUsableUnitEndingOnUnitZero) {
  // Each case pairs a driver's texture unit count with the expected selections, highest unit
  // first, so unit 0 is the active one when set-up ends (4 units give 3, 2, 1, 0).
  const std::pair<int, std::vector<GlCall>> cases[] = {
      {4,
       {{"ActiveTexture", {GL_TEXTURE3}}, {"ActiveTexture", {GL_TEXTURE2}},
        {"ActiveTexture", {GL_TEXTURE1}}, {"ActiveTexture", {GL_TEXTURE0}}}},
      {1, {{"ActiveTexture", {GL_TEXTURE0}}}},
  };
  for (const auto& [units, selections] : cases) {
    FakeDriver driver;
    driver.textureUnits = units;
    Build(driver);
    EXPECT_EQ(gl->Named("ActiveTexture"), selections) << units;
    // Set-up always ends by clearing the colour and depth buffers.
    EXPECT_EQ(gl->calls.back(), (GlCall{"Clear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}}));
  }
  // A driver reporting 32 units still gets only 16 selections, starting at unit 15, so 16 is the
  // most units the manager sets up.
  FakeDriver many;
  many.textureUnits = 32;
  Build(many);
  EXPECT_EQ(gl->Count("ActiveTexture"), 16u);
  EXPECT_EQ(gl->Named("ActiveTexture").front(), (GlCall{"ActiveTexture", {GL_TEXTURE15}}));
  // With version 1.2 and only the vertex buffer extension, no unit is selected at all.
  FakeDriver single;
  single.extensions = "GL_ARB_vertex_buffer_object";
  single.version = "1.2";
  Build(single);
  EXPECT_EQ(gl->Count("ActiveTexture"), 0u);
}

// The default fake driver has no swap control, so the request is only logged, the interval stays 1
// and nothing reaches the driver.
TEST_F(StateManagerTest, SetVsyncWithoutSwapControlLogsAndKeepsTheInterval) {
  Build();
  state->SetVsync(0);
  EXPECT_TRUE(log.Contains(u"SetVsync swap interval not supported by the driver:0"));
  EXPECT_EQ(state->SwapInterval(), 1u);
  EXPECT_TRUE(fake->swapIntervals.empty());
}

// With swap control the requested 0 reaches the driver and is kept, and the driver's return value
// is logged.
TEST_F(StateManagerTest, SetVsyncHandsTheIntervalToTheDriver) {
  FakeDriver driver;
  driver.swapControl = true;
  Build(driver);
  state->SetVsync(0);
  EXPECT_EQ(fake->swapIntervals, std::vector<int>{0});
  EXPECT_EQ(state->SwapInterval(), 0u);
  EXPECT_TRUE(log.Contains(u"SetVsync returned value: 1"));
}

// Within one frame only the first light commit succeeds; BeginFrame zeroes the change counters,
// advances the frame number by one and lets lights commit again.
TEST_F(StateManagerTest, BeginFrameZeroesCountersAndLetsLightsCommitAgain) {
  Build();
  state->Cache().SetCullFace(1);
  LightParams light;
  EXPECT_TRUE(state->CommitLight(0, light));
  EXPECT_FALSE(state->CommitLight(1, light));
  const uint32_t frame = state->FrameNumber();
  state->BeginFrame();
  EXPECT_EQ(state->Stats().Changes(StateKind::kCullFace), 0u);
  EXPECT_EQ(state->FrameNumber(), frame + 1);
  EXPECT_TRUE(state->CommitLight(1, light));
}

TEST_F(StateManagerTest, Projection3DLoadsThePerspectiveAndReturnsToModelview) {
  Build();
  // The planes go in as 500 then 2, and the expected perspective uses 2 as near and 500 as far.
  ASSERT_TRUE(state->Projection().SetClipPlanes(500.0f, 2.0f));
  // Clearing the recording leaves only the calls made by Projection3D for the comparison.
  gl->calls.clear();
  state->Projection3D();
  const auto expected = PerspectiveMatrix({state->Projection().FieldOfView(), 2.0f, 500.0f, 640,
                                           480, false});
  ASSERT_TRUE(expected);
  GlCall load{"LoadMatrixf", {}};
  load.args.assign(expected->begin(), expected->end());
  // Projection3D leaves the modelview matrix selected, and the projection object keeps the matrix
  // it loaded.
  EXPECT_EQ(gl->calls, (std::vector<GlCall>{{"MatrixMode", {GL_PROJECTION}}, load,
                                            {"MatrixMode", {GL_MODELVIEW}}}));
  EXPECT_EQ(state->Projection().Projection3D(), *expected);
}

// With a zero height neither projection loads a matrix and only the 3D refusal is logged; once the
// size is valid again, Projection2D loads one matrix.
TEST_F(StateManagerTest, ProjectionOnAnEmptyScreenIsSkippedAndLoggedOnce) {
  Build();
  state->SetScreenSize(640, 0);
  gl->calls.clear();
  state->Projection3D();
  state->Projection2D();
  EXPECT_EQ(gl->Count("LoadMatrixf"), 0u);
  EXPECT_TRUE(log.Contains(u"Projection3D would divide by zero, screen size:640x0"));
  EXPECT_FALSE(log.Contains(u"Projection2D would divide by zero, screen size:640x0"));
  state->SetScreenSize(640, 480);
  state->Projection2D();
  EXPECT_EQ(gl->Count("LoadMatrixf"), 1u);
}

TEST_F(StateManagerTest, Projection2DEndsTheShadowPassAndForgetsTracking) {
  Build();
  // Projection2D resets the shadow pass state to 0 and forgets colour tracking, so enabling
  // tracking again reaches GL instead of being treated as already on.
  state->Cache().SetShadowPassState(2);
  state->Cache().EnableColorTracking(1);
  state->Projection2D();
  EXPECT_EQ(state->Cache().ShadowPassState(), 0);
  gl->calls.clear();
  state->Cache().EnableColorTracking(1);
  EXPECT_EQ(gl->calls, (std::vector<GlCall>{{"Enable", {GL_COLOR_MATERIAL}}}));
}

TEST_F(StateManagerTest, FrameEndWritesScreenshotsFromTheBackBufferThenSwaps) {
  Build();
  // A 4x2 screen keeps the saved image small; every pixel the fake reads back has readColor.
  state->SetScreenSize(4, 2);
  gl->readColor = {10, 200, 30, 255};
  testing::ScratchFolder scratch;
  const std::string path = scratch.Host("shot.png");
  state->Screenshots().Request(path);
  gl->calls.clear();
  state->PresentFrame();
  // Pixels come from the back buffer before the one swap, and the request is used up.
  EXPECT_EQ(gl->Named("ReadBuffer"), (std::vector<GlCall>{{"ReadBuffer", {GL_BACK}}}));
  EXPECT_EQ(fake->surface.swaps, 1);
  EXPECT_FALSE(state->Screenshots().Pending());

  SDL_Surface* image = IMG_Load(path.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 4);
  EXPECT_EQ(rgba->h, 2);
  // Adding the pitch skips row 0, and 3 * 4 bytes moves to the fourth RGBA pixel, the last pixel
  // of the second row.
  const auto* px = static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch + 3 * 4;
  EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}),
            (std::array<int, 4>{10, 200, 30, 255}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(image);

  // A second present with no request reads no pixels, so ReadPixels stays at 1.
  state->PresentFrame();
  EXPECT_EQ(gl->Count("ReadPixels"), 1u) << "nothing requested, nothing read";
}

// With a zero-size screen the request fails and is logged with the engine form of the path, and no
// file is created.
TEST_F(StateManagerTest, ScreenshotWithoutAFrameIsLogged) {
  Build();
  state->SetScreenSize(0, 0);
  testing::ScratchFolder scratch;
  state->Screenshots().Request(scratch.Host("never.png"));
  state->PresentFrame();
  EXPECT_TRUE(log.Contains(u"SaveScreenshot cannot write:" + scratch.Engine("never.png")));
  EXPECT_FALSE(std::filesystem::exists(scratch.Host("never.png")));
}

}  // namespace
}  // namespace zy
