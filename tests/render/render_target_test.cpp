// Render targets from script commands on a recording GL: the GL objects of
// colour, multisampled and shadow targets, what scripts cannot ask for, and
// binding, resolving and the hand-over of shadow parameters.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/text.hpp"
#include "render/frame/render_targets.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

// The framebuffer and blit extensions are listed but no multisample one, so the device reports no
// multisample render buffers.
testing::FakeDriver WithoutMultisample() {
  testing::FakeDriver driver;
  driver.extensions =
      "GL_ARB_multitexture GL_ARB_vertex_buffer_object GL_EXT_framebuffer_object "
      "GL_EXT_framebuffer_blit";
  return driver;
}

class RenderTargetTest : public ::testing::Test {
 protected:
  explicit RenderTargetTest(const testing::FakeDriver& driver = {}) : f(driver) {
    // The driver reports at most 4 samples, so larger requests are cut to 4.
    f.gl->integers[GL_MAX_SAMPLES] = 4;
  }
  RenderTarget* Target(std::u16string_view name) { return f.scene->Targets().Find(name); }

  testing::SceneFixture f;
};

TEST_F(RenderTargetTest, ColourTargetWithDepthBufferAtHalfTheScreen) {
  // A scale of 0.5 on the 640 by 480 screen gives 320 by 240. The second argument 1 comes with a
  // depth renderbuffer of that size, and colour goes to the texture registered under the target's
  // name.
  f.Run(u"CreateRenderTarget(rt,1,0.5,LINEAR)");
  RenderTarget* rt = Target(u"rt");
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->width, 320.0f);
  EXPECT_EQ(rt->height, 240.0f);
  EXPECT_EQ(rt->samples, 0);
  EXPECT_EQ(rt->texture, f.textures->FindByName(u"rt"));
  EXPECT_EQ(f.gl->Named("RenderbufferStorage").at(0),
            (GlCall{"RenderbufferStorage", {GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 320, 240}}));
  EXPECT_EQ(f.gl->Count("RenderbufferStorageMultisample"), 0u);
  EXPECT_EQ(f.gl->Named("FramebufferTexture2D").at(0).args,
            (std::vector<double>{GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                 double(rt->texture), 0}));
  EXPECT_TRUE(f.log.Contains(u"FBO initialized ::rt"));
  // Cleared once, then the window's framebuffer is bound again.
  EXPECT_EQ(f.gl->Count("Clear"), 1u);
  EXPECT_EQ(f.gl->calls.back(), (GlCall{"BindFramebuffer", {GL_FRAMEBUFFER, 0}}));
  // Exactly one framebuffer remains alive after creation.
  EXPECT_EQ(f.gl->liveFramebuffers.size(), 1u);
}

TEST_F(RenderTargetTest, MultisampledTargetResolvesIntoItsTextureWhenReleased) {
  // 16 samples are cut to the driver's 4, with multisampled colour and depth storage and a
  // separate framebuffer to resolve into.
  f.Run(u"CreateRenderTarget(ms,1,1,NEAREST,16)");
  RenderTarget* ms = Target(u"ms");
  ASSERT_NE(ms, nullptr);
  EXPECT_EQ(ms->samples, 4);  // cut to the driver's maximum
  EXPECT_TRUE(f.log.Contains(u"CreateRenderTarget samples above the driver's maximum, using 4"));
  EXPECT_EQ(f.gl->Named("RenderbufferStorageMultisample").size(), 2u);  // colour and depth
  EXPECT_NE(ms->resolveFramebuffer, 0u);
  f.gl->calls.clear();
  // SetRenderTarget with no name releases the bound target.
  f.Run(u"AddRenderPipelineEvent(SetRenderTarget,ms) AddRenderPipelineEvent(SetRenderTarget)");
  f.Frame();
  // Releasing a multisampled target blits its full 640 by 480 image into the resolve framebuffer,
  // then binds the window's framebuffer.
  const std::vector<GlCall> expected = {
      {"BindFramebuffer", {GL_FRAMEBUFFER, double(ms->framebuffer)}},
      {"BindFramebuffer", {GL_READ_FRAMEBUFFER, double(ms->framebuffer)}},
      {"BindFramebuffer", {GL_DRAW_FRAMEBUFFER, double(ms->resolveFramebuffer)}},
      {"BlitFramebuffer", {0, 0, 640, 480, 0, 0, 640, 480, GL_COLOR_BUFFER_BIT, GL_NEAREST}},
      {"BindFramebuffer", {GL_FRAMEBUFFER, 0}}};
  std::vector<GlCall> framebuffer_calls;
  for (const GlCall& call : f.gl->calls) {
    if (call.name == "BindFramebuffer" || call.name == "BlitFramebuffer")
      framebuffer_calls.push_back(call);
  }
  EXPECT_EQ(framebuffer_calls, expected);
}

TEST_F(RenderTargetTest, IncompleteFramebufferIsNotAddedAndTurnsTheCapabilityOff) {
  // Every framebuffer the recording GL checks now reports unsupported.
  f.gl->framebufferStatus = GL_FRAMEBUFFER_UNSUPPORTED;
  f.Run(u"CreateRenderTarget(bad,1)");
  EXPECT_TRUE(f.log.Contains(u"FBO failed to initialize... ::bad"));
  EXPECT_EQ(Target(u"bad"), nullptr);
  EXPECT_FALSE(f.state->Device().Caps().framebufferObjects);
  // The failed target's framebuffer, renderbuffers and texture name are all gone.
  EXPECT_TRUE(f.gl->liveFramebuffers.empty());
  EXPECT_TRUE(f.gl->liveRenderbuffers.empty());
  EXPECT_EQ(f.textures->FindByName(u"bad"), 0u);
  f.gl->calls.clear();
  f.Run(u"CreateRenderTarget(next)");
  // With the capability off, later targets are refused before any framebuffer is generated.
  EXPECT_TRUE(f.log.Contains(u"CreateRenderTarget framebuffer objects not supported:next"));
  EXPECT_EQ(f.gl->Count("GenFramebuffers"), 0u);
}

TEST_F(RenderTargetTest, ScriptValuesOutsideWhatTheDriverTakesAreRefused) {
  const struct {
    const char16_t* text;
    const char16_t* line;
  } cases[] = {
      {u"CreateRenderTarget()", u"CreateRenderTarget needs a target name"},
      {u"CreateRenderTarget(a,1,1,NEAREST,0,0,7)",
       u"CreateRenderTarget incorrect parameter count: 7"},
      {u"CreateRenderTarget(a,1,0)", u"CreateRenderTarget scale out of range:0"},
      {u"CreateRenderTarget(a,1,-2)", u"CreateRenderTarget scale out of range:-2"},
      {u"CreateRenderTarget(a,1,100)", u"CreateRenderTarget size out of range:a 64000X48000"},
      {u"CreateShadowTarget(s,0,0,1,0,100,1,1000)",
       u"CreateShadowTarget field of view or planes out of range:s"},
      {u"CreateShadowTarget(s,0,0,1,45,100,10,5)",
       u"CreateShadowTarget field of view or planes out of range:s"},
      {u"CreateShadowTarget(s,-4,8,1,45,100,1,1000)",
       u"CreateShadowTarget size out of range:s -4X8"},
      {u"CreateShadowTarget(s,0,0,1,45,100)", u"CreateShadowTarget incorrect parameter count: 6"},
  };
  for (const auto& c : cases) {
    f.Run(c.text);
    EXPECT_TRUE(f.log.Contains(c.line)) << Utf16ToUtf8(c.line);
  }
  // None of the refused commands created a target or a framebuffer.
  EXPECT_EQ(f.scene->Targets().Count(), 0u);
  EXPECT_EQ(f.gl->Count("GenFramebuffers"), 0u);
}

TEST_F(RenderTargetTest, RecreatingATargetReplacesItsObjects) {
  // The second call, with scale 0.25, replaces the first target: 160 wide. Its second argument of
  // 0 leaves no depth renderbuffer, and the old framebuffer and texture are deleted.
  f.Run(u"CreateRenderTarget(rt,1) CreateRenderTarget(rt,0,0.25)");
  EXPECT_EQ(f.scene->Targets().Count(), 1u);
  EXPECT_EQ(Target(u"rt")->width, 160.0f);
  EXPECT_EQ(f.gl->liveFramebuffers.size(), 1u);
  EXPECT_TRUE(f.gl->liveRenderbuffers.empty());
  EXPECT_EQ(f.gl->liveTextures.size(), 1u);
}

// Shadow parameters reach the scene as the target is bound and shape the
// shadow view: inset viewport, polygon offset, colour writes off.
TEST_F(RenderTargetTest, ShadowTargetHandsItsParametersToTheShadowView) {
  // A 512 by 256 shadow target with pass state 3 and a 90 degree field of view. The last two
  // values, 1.5 and 3, reach PolygonOffset.
  f.Run(
      u"CreateShadowTarget(sh,512,256,3,90,200,2,500,1.5,3) "
      u"AddRenderPipelineEvent(SetRenderTarget,sh) AddRenderPipelineEvent(DrawSceneShadowView)");
  RenderTarget* sh = Target(u"sh");
  ASSERT_NE(sh, nullptr);
  EXPECT_EQ(sh->kind, kDepthTarget);
  EXPECT_TRUE(f.log.Contains(u"FBO initialized ::sh"));
  f.gl->calls.clear();
  f.Frame();
  const ShadowSettings& shadow = f.scene->Shadow();
  EXPECT_FLOAT_EQ(shadow.fieldOfView, float(std::numbers::pi / 2));
  EXPECT_EQ(shadow.width, 512);
  EXPECT_EQ(shadow.height, 256);
  EXPECT_EQ(shadow.passState, 3);
  // The viewport is inset by one pixel on each side: 512 - 2 = 510 and 256 - 2 = 254.
  EXPECT_EQ(f.gl->Named("Viewport").at(0), (GlCall{"Viewport", {1, 1, 510, 254}}));
  EXPECT_EQ(f.gl->Named("PolygonOffset").at(0), (GlCall{"PolygonOffset", {1.5, 3}}));
  // Colour writes are switched off first; there are two ColorMask calls in all.
  EXPECT_EQ(f.gl->Named("ColorMask").size(), 2u);
  EXPECT_EQ(f.gl->Named("ColorMask").at(0).args[0], 0);
  // After the frame the cached shadow pass state is back to 0.
  EXPECT_EQ(f.state->Cache().ShadowPassState(), 0);
}

class NoMultisampleTargetTest : public RenderTargetTest {
 protected:
  // The same fixture, built on a driver that lists no multisample extension.
  NoMultisampleTargetTest() : RenderTargetTest(WithoutMultisample()) {}
};

TEST_F(NoMultisampleTargetTest, SamplesOnADeviceWithoutMultisampleGiveZero) {
  ASSERT_FALSE(f.state->Device().Caps().multisampleRenderBuffers);
  // Asking for 4 samples on this device gives a plain target, with no multisample storage and no
  // resolve framebuffer.
  f.Run(u"CreateRenderTarget(rt,1,1,NEAREST,4)");
  RenderTarget* rt = Target(u"rt");
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->samples, 0);
  EXPECT_EQ(rt->resolveFramebuffer, 0u);
  EXPECT_EQ(f.gl->Count("RenderbufferStorageMultisample"), 0u);
}

}  // namespace
}  // namespace zy
