// The capability probe against drivers described to the recording GL: the
// flags, the derived limits and the lines it logs.
#include "render/gl/render_caps.hpp"

#include <gtest/gtest.h>

#include "platform/text.hpp"
#include "render_test_support.hpp"

namespace zy {
namespace {

using testing::FakeDriver;
using testing::MakeDriverGl;
using testing::RenderLog;

// Probe builds a new recording GL from the described driver and probes it. gl is kept so tests can
// read the calls the probe made, and log collects the lines it wrote.
class RenderCapsTest : public ::testing::Test {
 protected:
  RenderCaps Probe(const FakeDriver& driver, bool swap_control = false) {
    // Replacing gl on each Probe keeps calls from an earlier probe in the same test out of later
    // checks.
    gl = MakeDriverGl(driver);
    return ProbeRenderCaps(*gl, swap_control);
  }
  RenderLog log;
  std::unique_ptr<RecordingGlApi> gl;
};

TEST_F(RenderCapsTest, FullDriverSetsEveryFlagAndLogsSupport) {
  // A default FakeDriver offers everything the probe looks for: 4096 texels, 8 units, and an
  // anisotropy level of 8.
  const RenderCaps caps = Probe(FakeDriver{});
  EXPECT_TRUE(caps.vertexBuffers);
  EXPECT_TRUE(caps.textureCompression);
  EXPECT_TRUE(caps.framebufferObjects);
  EXPECT_TRUE(caps.multitexture);
  EXPECT_TRUE(caps.multisampleRenderBuffers);
  EXPECT_TRUE(caps.shaders);
  EXPECT_EQ(caps.maxTextureSize, 4096);
  EXPECT_EQ(caps.textureUnits, 8);
  EXPECT_EQ(caps.anisotropyLevel, 8.0f);
  // The compression hint is sent exactly once, with GL_NICEST.
  EXPECT_EQ(gl->Named("Hint"),
            (std::vector<GlCall>{{"Hint", {GL_TEXTURE_COMPRESSION_HINT, GL_NICEST}}}));
  for (const char16_t* line :
       {u"Vertex Buffers Supported", u"Texture Compression Supported",
        u"Framebuffer rendertargets Supported", u"Anistropy Levels Supported 8",
        u"Max Texture Size supported 4096", u"ZY_SwapIntervalEXT Not supported"}) {
    EXPECT_TRUE(log.Contains(line)) << Utf16ToUtf8(line);
  }
  // No entry point is reported missing on the full driver.
  EXPECT_FALSE(log.Contains(u"glGenBuffersARB Not supported"));
}

// A name listed only as the prefix of a longer one is not there, and the
// entry points it would provide are reported missing.
TEST_F(RenderCapsTest, ExtensionListedOnlyAsPrefixIsMissing) {
  FakeDriver driver;
  driver.version = "1.4";
  // Each of these two names is only part of a longer listed name. Texture compression and shaders
  // are not listed at all.
  driver.extensions = "GL_ARB_multitexture GL_ARB_vertex_buffer_object_extra "
                      "GL_EXT_framebuffer_objects";
  const RenderCaps caps = Probe(driver);
  EXPECT_FALSE(caps.vertexBuffers);
  EXPECT_FALSE(caps.framebufferObjects);
  EXPECT_FALSE(caps.textureCompression);
  EXPECT_FALSE(caps.shaders);
  EXPECT_TRUE(log.Contains(u"Vertex Buffers Not supported"));
  EXPECT_TRUE(log.Contains(u"Texture Compression Not supported"));
  EXPECT_TRUE(log.Contains(u"Framebuffer rendertargets Not Supported"));
  EXPECT_TRUE(log.Contains(u"glGenBuffersARB Not supported"));
  EXPECT_TRUE(log.Contains(u"glCreateProgramObjectARB Not supported"));
  EXPECT_TRUE(log.Contains(u"ZY_glDeleteShader Not supported"));
  EXPECT_FALSE(log.Contains(u"ZY_glDrawRangeElements Not supported")) << "core since 1.2";
  // Without texture compression the hint is never sent.
  EXPECT_EQ(gl->Count("Hint"), 0u);
}

TEST_F(RenderCapsTest, VertexBuffersFromCoreVersionNeedTheListedExtension) {
  // OpenGL 1.5 provides the entry points, but the flag also wants the name.
  FakeDriver driver;
  driver.version = "1.5";
  driver.extensions = "GL_ARB_multitexture";
  EXPECT_FALSE(Probe(driver).vertexBuffers);
  // At version 1.5 the entry points are present, so the missing-entry-point line stays out even
  // though the flag is off.
  EXPECT_FALSE(log.Contains(u"glGenBuffersARB Not supported"));
}

TEST_F(RenderCapsTest, TextureUnitsAreCappedAtSixteen) {
  FakeDriver driver;
  driver.textureUnits = 32;
  // 32 driver units are cut to kMaxTextureUnits, while 4 are kept as reported.
  EXPECT_EQ(Probe(driver).textureUnits, kMaxTextureUnits);
  driver.textureUnits = 4;
  EXPECT_EQ(Probe(driver).textureUnits, 4);
  // Without GL_ARB_multitexture at version 1.2, multitexture is off and one unit is reported.
  driver.extensions = "GL_ARB_vertex_buffer_object";
  driver.version = "1.2";
  const RenderCaps single = Probe(driver);
  EXPECT_FALSE(single.multitexture);
  EXPECT_EQ(single.textureUnits, 1);
}

TEST_F(RenderCapsTest, SwapControlComesFromTheWindowSystem) {
  // With swap_control true the flag is set and the not-supported line is not written.
  EXPECT_TRUE(Probe(FakeDriver{}, true).swapControl);
  EXPECT_FALSE(log.Contains(u"ZY_SwapIntervalEXT Not supported"));
}

TEST_F(RenderCapsTest, AnisotropyIsReadOnlyWhenTheDriverOffersIt) {
  FakeDriver driver;
  driver.extensions = "GL_ARB_multitexture";
  driver.maxAnisotropy = 16.0f;  // a query the driver would refuse
  // Without the anisotropy extension the driver maximum of 16 is never read, so the level is 0 and
  // is logged as 0.
  EXPECT_EQ(Probe(driver).anisotropyLevel, 0.0f);
  EXPECT_TRUE(log.Contains(u"Anistropy Levels Supported 0"));
}

TEST(AnisotropyLevel, HalfTheDriverMaximumTruncated) {
  // Each pair is a driver maximum and the level it gives: half, truncated, so 3 gives 1 and 1
  // gives 0. Zero and negative maxima give 0.
  const std::pair<float, float> cases[] = {
      {16.0f, 8.0f}, {2.0f, 1.0f}, {1.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}, {-4.0f, 0.0f},
  };
  for (const auto& [driver_max, level] : cases) {
    EXPECT_EQ(AnisotropyLevel(driver_max), level) << driver_max;
  }
}

}  // namespace
}  // namespace zy
