// The GL state cache against the recording GL: a redundant set issues no
// call and counts no change, each state's GL effect, the codes it refuses,
// and the deliberate texture-environment correction.
#include "render/gl/gl_state_cache.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "render/gl/recording_gl_api.hpp"

namespace zy {
namespace {

// With multitexture the caps report 8 texture units and vertex buffers; without it they report one
// unit and no vertex buffers.
RenderCaps Caps(bool multitexture) {
  RenderCaps caps;
  caps.multitexture = multitexture;
  caps.textureUnits = multitexture ? 8 : 1;
  caps.vertexBuffers = multitexture;
  return caps;
}

class StateCacheTest : public ::testing::Test {
 protected:
  // Defaults to multitexture; SingleUnitCacheTest passes false to get the single-unit caps.
  explicit StateCacheTest(bool multitexture = true) : caps(Caps(multitexture)) {}

  // The calls one operation issues.
  std::vector<GlCall> CallsOf(const std::function<void(GlStateCache&)>& set) {
    // Clears the recording first, so the result holds only the calls this operation issued.
    gl.calls.clear();
    set(cache);
    return gl.calls;
  }

  RenderCaps caps;
  RecordingGlApi gl;
  FrameStats stats;
  // Declared after gl, stats and caps, so all three exist before the cache is constructed with
  // them.
  GlStateCache cache{gl, stats, caps};
};

struct SetCase {
  const char* what;
  StateKind kind;
  std::function<void(GlStateCache&)> set;
};

TEST_F(StateCacheTest, RedundantSetIssuesNoCallAndCountsNoChange) {
  // The cache is shared across the cases, and each value differs from the state's starting value,
  // so the first set of each case must reach GL.
  const SetCase cases[] = {
      {"blend mode", StateKind::kBlendMode, [](GlStateCache& c) { c.SetBlendMode(kBlendAdd); }},
      {"alpha to coverage", StateKind::kAlphaToCoverage,
       [](GlStateCache& c) { c.SetAlphaToCoverage(1); }},
      {"line width", StateKind::kLineWidth, [](GlStateCache& c) { c.SetLineWidth(2.0f); }},
      {"colour tracking", StateKind::kColorTracking,
       [](GlStateCache& c) { c.EnableColorTracking(1); }},
      {"tracking mode", StateKind::kColorTrackingMode,
       [](GlStateCache& c) { c.SetColorTrackingMode(3); }},
      {"shade mode", StateKind::kShadeMode, [](GlStateCache& c) { c.SetShadeMode(4); }},
      {"depth function", StateKind::kDepthFunction, [](GlStateCache& c) { c.SetDepthFunction(8); }},
      {"back polygon mode", StateKind::kBackPolygonMode,
       [](GlStateCache& c) { c.SetBackPolygonMode(5); }},
      {"cull face", StateKind::kCullFace, [](GlStateCache& c) { c.SetCullFace(2); }},
      {"lighting", StateKind::kLighting, [](GlStateCache& c) { c.SetLighting(true); }},
      {"texture unit", StateKind::kTextureUnit, [](GlStateCache& c) { c.SelectTextureUnit(3); }},
      {"texture env", StateKind::kTextureEnvMode,
       [](GlStateCache& c) { c.SetTextureEnvMode(2, GL_ADD); }},
      {"lod bias", StateKind::kLodBias, [](GlStateCache& c) { c.SetLodBias(1, 0.5f); }},
      {"texture", StateKind::kTexture, [](GlStateCache& c) { c.BindTexture(1, 7); }},
      {"vertex buffer", StateKind::kVertexBuffer,
       [](GlStateCache& c) { c.BindVertexBuffer(5, 6); }},
  };
  for (const SetCase& c : cases) {
    // Stats are reset per case, so the count below covers only this case's two identical sets.
    stats.Reset();
    EXPECT_FALSE(CallsOf(c.set).empty()) << c.what << ": the first set applies";
    EXPECT_EQ(CallsOf(c.set), std::vector<GlCall>{}) << c.what;
    // The second, redundant set is not counted as a change.
    EXPECT_EQ(stats.Changes(c.kind), 1u) << c.what;
  }
}

struct BlendCase {
  int from;
  int to;
  std::vector<GlCall> calls;
};

TEST_F(StateCacheTest, BlendModesSetFunctionBlendingAndAlphaTest) {
  // Alpha and Blt turn the alpha test on, while Add and Inverse do not. Leaving Alpha turns it
  // off, and returning to None also resets the blend function to ZERO, ZERO.
  const BlendCase cases[] = {
      {kBlendNone, kBlendAlpha,
       {{"BlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        {"Enable", {GL_BLEND}},
        {"Enable", {GL_ALPHA_TEST}}}},
      {kBlendNone, kBlendAdd, {{"BlendFunc", {GL_ONE, GL_ONE}}, {"Enable", {GL_BLEND}}}},
      {kBlendNone, kBlendInverse,
       {{"BlendFunc", {GL_ZERO, GL_ONE_MINUS_SRC_COLOR}}, {"Enable", {GL_BLEND}}}},
      {kBlendNone, kBlendBlt, {{"Disable", {GL_BLEND}}, {"Enable", {GL_ALPHA_TEST}}}},
      {kBlendAlpha, kBlendNone,
       {{"BlendFunc", {GL_ZERO, GL_ZERO}}, {"Disable", {GL_BLEND}}, {"Disable", {GL_ALPHA_TEST}}}},
      {kBlendAlpha, kBlendAdd,
       {{"BlendFunc", {GL_ONE, GL_ONE}}, {"Enable", {GL_BLEND}}, {"Disable", {GL_ALPHA_TEST}}}},
  };
  for (const BlendCase& c : cases) {
    // A fresh cache per case starts every transition from the same initial state. Clearing the
    // calls after the "from" set leaves only the transition to compare.
    RecordingGlApi fresh_gl;
    FrameStats fresh_stats;
    GlStateCache fresh(fresh_gl, fresh_stats, caps);
    fresh.SetBlendMode(c.from);
    fresh_gl.calls.clear();
    fresh.SetBlendMode(c.to);
    EXPECT_EQ(fresh_gl.calls, c.calls) << c.from << " -> " << c.to;
    EXPECT_EQ(fresh.BlendMode(), c.to);
  }
}

TEST_F(StateCacheTest, BlendModeIsFrozenDuringTheShadowPass) {
  // While the shadow pass state is 1, blend sets are ignored completely: no call, no change
  // counted, and the mode stays at its starting value, none.
  cache.SetShadowPassState(1);
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetBlendMode(kBlendAlpha); }), std::vector<GlCall>{});
  EXPECT_EQ(stats.Changes(StateKind::kBlendMode), 0u);
  EXPECT_EQ(cache.BlendMode(), kBlendNone);
  cache.SetShadowPassState(0);
  EXPECT_FALSE(CallsOf([](GlStateCache& c) { c.SetBlendMode(kBlendAlpha); }).empty());
}

TEST_F(StateCacheTest, AlphaReferenceAppliesOnlyWhileAlphaTesting) {
  // With the alpha test off, a reference issues no call.
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetAlphaReference(0.25f); }), std::vector<GlCall>{});
  cache.SetBlendMode(kBlendAlpha);
  // The reference 0.25 is issued as AlphaFunc(GREATER, 0.75), that is 1 minus the given value.
  // Setting the same value again issues nothing.
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetAlphaReference(0.25f); }),
            (std::vector<GlCall>{{"AlphaFunc", {GL_GREATER, 0.75}}}));
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetAlphaReference(0.25f); }), std::vector<GlCall>{});
}

// GL_SUBTRACT is no texture environment mode; it is the combiner's.
TEST_F(StateCacheTest, SubtractGoesThroughTheCombineMode) {
  // Unit 0 is selected first. Subtract then goes through the combiner for RGB, with alpha
  // modulated.
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetTextureEnvMode(0, GL_SUBTRACT); }),
            (std::vector<GlCall>{
                {"ActiveTexture", {GL_TEXTURE0}},
                {"TexEnvi", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE}},
                {"TexEnvi", {GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_SUBTRACT}},
                {"TexEnvi", {GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE}},
            }));
  // Going back to MODULATE sets only the environment mode; unit 0 is already selected, so no
  // ActiveTexture call is issued.
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetTextureEnvMode(0, GL_MODULATE); }),
            (std::vector<GlCall>{{"TexEnvi", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE}}}));
}

TEST_F(StateCacheTest, UnknownCodesAndUnitsChangeNothing) {
  // Each code lies outside the range its setter accepts. Units run 0 to 7 with 8 units, so 8, -1
  // and 16 are out of range, and REPLACE is not one of the accepted environment modes.
  const std::pair<const char*, std::function<void(GlStateCache&)>> cases[] = {
      {"blend 5", [](GlStateCache& c) { c.SetBlendMode(5); }},
      {"depth 6", [](GlStateCache& c) { c.SetDepthFunction(6); }},
      {"depth 15", [](GlStateCache& c) { c.SetDepthFunction(15); }},
      {"back polygon 3", [](GlStateCache& c) { c.SetBackPolygonMode(3); }},
      {"cull 4", [](GlStateCache& c) { c.SetCullFace(4); }},
      {"shade 1", [](GlStateCache& c) { c.SetShadeMode(1); }},
      {"tracking 2", [](GlStateCache& c) { c.EnableColorTracking(2); }},
      {"tracking mode 5", [](GlStateCache& c) { c.SetColorTrackingMode(5); }},
      {"env REPLACE", [](GlStateCache& c) { c.SetTextureEnvMode(0, GL_REPLACE); }},
      {"unit 8 of 8", [](GlStateCache& c) { c.SelectTextureUnit(8); }},
      {"unit -1", [](GlStateCache& c) { c.SelectTextureUnit(-1); }},
      {"texture on unit 8", [](GlStateCache& c) { c.BindTexture(8, 3); }},
      {"bias on unit 16", [](GlStateCache& c) { c.SetLodBias(16, 1.0f); }},
  };
  for (const auto& [what, set] : cases) EXPECT_EQ(CallsOf(set), std::vector<GlCall>{}) << what;
  // 13 (GEQUAL) is a valid depth function even though no keyword names it.
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetDepthFunction(13); }),
            (std::vector<GlCall>{{"DepthFunc", {GL_GEQUAL}}}));
}

// With a bias of 0.5 already set on unit 2, the offset alone issues nothing. The next bias on that
// unit is issued as 0.5 + (-1.0) = -0.5, even though 0.5 itself is unchanged.
TEST_F(StateCacheTest, LodBiasOffsetAppliesWithTheNextBias) {
  cache.SetLodBias(2, 0.5f);
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetLodBiasOffset(2, -1.0f); }), std::vector<GlCall>{});
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.SetLodBias(2, 0.5f); }),
            (std::vector<GlCall>{{"TexEnvf", {GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, -0.5}}}));
}

// ForgetMaterialTracking discards the cached tracking state, so identical sets reach GL again: 1
// enables COLOR_MATERIAL and mode 2 selects AMBIENT for front and back.
TEST_F(StateCacheTest, ForgottenTrackingStatesApplyAgain) {
  cache.EnableColorTracking(1);
  cache.SetColorTrackingMode(2);
  cache.ForgetMaterialTracking();
  EXPECT_EQ(CallsOf([](GlStateCache& c) {
              c.EnableColorTracking(1);
              c.SetColorTrackingMode(2);
            }),
            (std::vector<GlCall>{{"Enable", {GL_COLOR_MATERIAL}},
                                 {"ColorMaterial", {GL_FRONT_AND_BACK, GL_AMBIENT}}}));
}

class SingleUnitCacheTest : public StateCacheTest {
 protected:
  SingleUnitCacheTest() : StateCacheTest(false) {}
};

// Without multitexture glActiveTexture may not exist: never call it.
TEST_F(SingleUnitCacheTest, UnitZeroOnlyAndNoUnitSelection) {
  // On unit 0, BindTexture is the only call, with no unit selection. Unit 1 does not exist here,
  // and vertex buffers are not offered, so both requests are dropped.
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.BindTexture(0, 5); }),
            (std::vector<GlCall>{{"BindTexture", {GL_TEXTURE_2D, 5}}}));
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.BindTexture(1, 5); }), std::vector<GlCall>{});
  EXPECT_EQ(CallsOf([](GlStateCache& c) { c.BindVertexBuffer(3, 4); }), std::vector<GlCall>{});
}

}  // namespace
}  // namespace zy
