// The software-rendering refusal and the render surface set-up that
// applies it.
#include "render/gl/renderer_check.hpp"

#include <gtest/gtest.h>

#include "render_test_support.hpp"

namespace zy {
namespace {

using testing::FakeDevice;
using testing::FakeDriver;
using testing::RenderLog;

// Each case gives the two flags of a pixel format, the verdict JudgePixelFormat must return and
// its log line; the four cases cover every combination, and only the generic format without
// acceleration is refused.
struct OriginCase {
  bool generic;
  bool accelerated;
  bool accepted;
  std::u16string_view line;
};

TEST(JudgePixelFormat, RefusesOnlyUnacceleratedGenericFormats) {
  const OriginCase cases[] = {
      {true, false, false, u"software rendering"},
      {true, true, true, u"hardware rendering with MCD"},
      {false, false, true, u"hardware rendering with ICD"},
      {false, true, true, u""},
  };
  for (const OriginCase& c : cases) {
    // The two flags go in as a braced pair in the order generic, accelerated, so swapping the
    // struct fields would silently swap the cases.
    const SurfaceVerdict verdict = JudgePixelFormat({c.generic, c.accelerated});
    EXPECT_EQ(verdict.accepted, c.accepted) << c.generic << c.accelerated;
    EXPECT_EQ(verdict.logLine, c.line) << c.generic << c.accelerated;
  }
}

// Each renderer string is first mapped to an origin and then judged, so this checks both steps
// together; llvmpipe, a hardware name and the empty string all pass, and the three other software
// names do not.
TEST(OriginOfRenderer, LlvmpipeIsAcceptedOtherMesaSoftwareIsNot) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", false},
      {"Software Rasterizer", false},
      {"Mesa swrast", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
      {"", true},
  };
  for (const auto& [renderer, accepted] : cases) {
    EXPECT_EQ(JudgePixelFormat(OriginOfRenderer(renderer)).accepted, accepted) << renderer;
  }
}

// Each test holds a capture of the log for its whole life, so Lines() sees only what this test's
// device wrote.
class RenderSurfaceTest : public ::testing::Test {
 protected:
  RenderLog log;
};

// With softpipe as the renderer, InitRenderSurface returns false, the device reports no hardware
// acceleration, and the log ends with the vendor, then the heading, then the refusal line.
TEST_F(RenderSurfaceTest, SoftwareRendererFailsAndClearsTheHardwareFlag) {
  FakeDriver driver;
  driver.renderer = "softpipe";
  FakeDevice fake(driver);
  EXPECT_FALSE(fake.initialized);
  EXPECT_FALSE(fake.device->HardwareAccelerated());
  const auto lines = log.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back(), u"software rendering");
  EXPECT_EQ(lines[lines.size() - 2], u"Accelleration Type");
  EXPECT_EQ(lines[lines.size() - 3], u"Test Vendor, Inc.");
}

TEST_F(RenderSurfaceTest, AcceptedSurfaceKeepsVendorAndProbesSwapControlWithIntervalZero) {
  FakeDriver driver;
  driver.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
  driver.swapControl = true;
  auto gl = testing::MakeDriverGl(driver);
  std::vector<int> intervals;
  // The swap callback records every interval it is given and always reports success, which is what
  // makes Caps().swapControl true below.
  RenderDevice device(std::move(gl), [&intervals](int interval) {
    intervals.push_back(interval);
    return true;
  });
  testing::FakeSurface surface;
  ASSERT_TRUE(device.InitRenderSurface(surface));
  EXPECT_EQ(log.Lines().front(), u"InitRenderSurface:Success");
  EXPECT_TRUE(log.Contains(u"hardware rendering with MCD"));
  EXPECT_EQ(device.Vendor(), u"Test Vendor, Inc.");
  EXPECT_EQ(device.Surface(), &surface);
  EXPECT_EQ(intervals, std::vector<int>{0}) << "the probe keeps the window's interval";
  EXPECT_TRUE(device.Caps().swapControl);
}

TEST_F(RenderSurfaceTest, NoCurrentContextFails) {
  // A RecordingGlApi with none of the driver strings filled in and no swap callback; set-up must
  // fail and must never log success.
  RenderDevice device(std::make_unique<RecordingGlApi>(), nullptr);
  testing::FakeSurface surface;
  EXPECT_FALSE(device.InitRenderSurface(surface));
  EXPECT_FALSE(log.Contains(u"InitRenderSurface:Success"));
}

}  // namespace
}  // namespace zy
