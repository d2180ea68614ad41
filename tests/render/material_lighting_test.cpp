// Material commits, light commits and fog switches against the recording
// GL: what is sent, what is filtered, and the lock.
#include "render/gl/material_state.hpp"

#include <gtest/gtest.h>

#include "render/gl/fog_state.hpp"
#include "render/gl/lighting_state.hpp"
#include "render/gl/recording_gl_api.hpp"

namespace zy {
namespace {

class MaterialTest : public ::testing::Test {
 protected:
  MaterialTest() {
    caps.multitexture = true;
    caps.textureUnits = 4;
  }
  // Clears the record first, so the returned list holds only what this one commit sent.
  std::vector<GlCall> Commit(const MaterialColors& m) {
    gl.calls.clear();
    material.Commit(m);
    return gl.calls;
  }
  RenderCaps caps;
  RecordingGlApi gl;
  FrameStats stats;
  // Members initialise in declaration order, so gl, stats and caps must be declared before the
  // cache that takes them, and the cache before the material state.
  GlStateCache cache{gl, stats, caps};
  MaterialState material{gl, stats, cache};
};

// The record that one glMaterialfv call for both faces leaves in the recording GL.
GlCall Color(GLenum pname, Rgba c) {
  return {"Materialfv", {GL_FRONT_AND_BACK, double(pname), c[0], c[1], c[2], c[3]}};
}

TEST_F(MaterialTest, SendsOnlyColoursThatDifferFromTheLastSent) {
  MaterialColors m;  // white ambient and diffuse, zero specular and emission
  // Nothing has been sent yet, so all four colours go out, emission first and diffuse last.
  EXPECT_EQ(Commit(m), (std::vector<GlCall>{Color(GL_EMISSION, {0, 0, 0, 0}),
                                            Color(GL_SPECULAR, {0, 0, 0, 0}),
                                            Color(GL_AMBIENT, {1, 1, 1, 1}),
                                            Color(GL_DIFFUSE, {1, 1, 1, 1})}));
  EXPECT_EQ(Commit(m), std::vector<GlCall>{});
  m.diffuse = {0.5f, 0.5f, 0.5f, 1};
  m.shininess = 20;
  // A changed shininess goes out as a single Materialf before the colours; of the colours, only
  // the diffuse differs.
  EXPECT_EQ(Commit(m), (std::vector<GlCall>{{"Materialf", {GL_FRONT_AND_BACK, GL_SHININESS, 20}},
                                            Color(GL_DIFFUSE, {0.5f, 0.5f, 0.5f, 1})}));
}

TEST_F(MaterialTest, TrackedColoursComeFromTheVertices) {
  cache.EnableColorTracking(1);
  cache.SetColorTrackingMode(0);  // ambient and diffuse: only emission is sent
  MaterialColors m;
  EXPECT_EQ(Commit(m), (std::vector<GlCall>{Color(GL_EMISSION, {0, 0, 0, 0})}));
  // Ambient is no longer tracked, so it goes out now; emission was already sent and is not
  // repeated.
  cache.SetColorTrackingMode(3);  // diffuse only
  EXPECT_EQ(Commit(m), (std::vector<GlCall>{Color(GL_SPECULAR, {0, 0, 0, 0}),
                                            Color(GL_AMBIENT, {1, 1, 1, 1})}));
}

TEST_F(MaterialTest, LockKeepsItsColoursButBlendModesStillApply) {
  MaterialColors locked;
  locked.diffuse = {1, 0, 0, 1};
  material.Lock(locked);
  MaterialColors other;
  other.diffuse = {0, 0, 1, 1};
  other.blendMode = kBlendAdd;
  // While locked, the commit's colours are ignored but its blend mode still reaches the cache,
  // which is why some calls are recorded.
  const auto calls = Commit(other);
  EXPECT_EQ(gl.Count("Materialfv"), 0u);
  EXPECT_EQ(cache.BlendMode(), kBlendAdd);
  EXPECT_FALSE(calls.empty());
  // A second lock replaces the colour; unlocking lets commits through.
  gl.calls.clear();
  // Locking again while locked sends the new colours at once; only the diffuse differs from what
  // was last sent.
  material.Lock(other);
  EXPECT_EQ(gl.Named("Materialfv"), (std::vector<GlCall>{Color(GL_DIFFUSE, {0, 0, 1, 1})}));
  material.Unlock();
  Commit(locked);
  EXPECT_EQ(gl.Named("Materialfv"), (std::vector<GlCall>{Color(GL_DIFFUSE, {1, 0, 0, 1})}));
}

TEST(LightingState, CommitsOncePerFrameWithRangeAttenuation) {
  RecordingGlApi gl;
  LightingState lighting(gl);
  LightParams light;
  light.range = 100.0f;
  // The first commit of a slot in a frame enables that light. With range 100, the expected linear
  // and quadratic terms equal 1/100 and 3/100 squared.
  EXPECT_TRUE(lighting.Commit(2, light, 7));
  EXPECT_EQ(gl.Count("Enable"), 1u);
  EXPECT_EQ(gl.calls.front(), (GlCall{"Enable", {GL_LIGHT2}}));
  const std::vector<GlCall> attenuation = {
      {"Lightf", {GL_LIGHT2, GL_CONSTANT_ATTENUATION, 0.7f}},
      {"Lightf", {GL_LIGHT2, GL_LINEAR_ATTENUATION, 0.01f}},
      {"Lightf", {GL_LIGHT2, GL_QUADRATIC_ATTENUATION, 0.0003f}},
  };
  const auto lightf = gl.Named("Lightf");
  ASSERT_EQ(lightf.size(), 4u);  // the three attenuations and the spot cut-off
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lightf[i], attenuation[i]);

  gl.calls.clear();
  // A second commit in frame 7 and a slot past 7 are both refused, and neither records a call.
  EXPECT_FALSE(lighting.Commit(2, light, 7)) << "already committed this frame";
  EXPECT_FALSE(lighting.Commit(8, light, 8)) << "slots end at 7";
  EXPECT_TRUE(gl.calls.empty());
  light.range = 0.0f;
  // Frame 8 allows slot 0 again; with range 0, only the spot cut-off Lightf remains.
  EXPECT_TRUE(lighting.Commit(0, light, 8));
  EXPECT_EQ(gl.Count("Lightf"), 1u) << "no attenuation without a range";
}

TEST(LightingState, SwitchOffUsesTheGlobalAmbient) {
  RecordingGlApi gl;
  LightingState lighting(gl);
  lighting.SwitchOff(3);
  // Colours are zeroed before the light is disabled.
  EXPECT_EQ(gl.calls, (std::vector<GlCall>{{"Lightfv", {GL_LIGHT3, GL_DIFFUSE, 0, 0, 0, 0}},
                                           {"Lightfv", {GL_LIGHT3, GL_AMBIENT, 0, 0, 0, 0}},
                                           {"Lightfv", {GL_LIGHT3, GL_SPECULAR, 0, 0, 0, 0}},
                                           {"Disable", {GL_LIGHT3}}}));
}

TEST(FogState, SwitchesOnlyWhenTheStateChanges) {
  RecordingGlApi gl;
  FogState fog(gl);
  // Fog starts off, so switching it off sends nothing.
  fog.Off();
  EXPECT_TRUE(gl.calls.empty());
  fog.SetParameters(0.5f, 0.25f, 1.0f, 10.0f, 200.0f);
  // The second On is a no-op, and the fog colour goes out with alpha 0.
  fog.On();
  fog.On();
  EXPECT_EQ(gl.Count("Enable"), 1u);
  EXPECT_EQ(gl.Named("Fogfv"), (std::vector<GlCall>{{"Fogfv", {GL_FOG_COLOR, 0.5, 0.25, 1, 0}}}));
  gl.calls.clear();
  fog.Off();
  // Switching off also sets the density to 0.
  EXPECT_EQ(gl.calls, (std::vector<GlCall>{{"Disable", {GL_FOG}}, {"Fogf", {GL_FOG_DENSITY, 0}}}));
}

}  // namespace
}  // namespace zy
