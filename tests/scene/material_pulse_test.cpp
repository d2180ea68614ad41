// The colour pulse: diffuse and emission swing to the target in the first
// half period and back in the second, shaped by the curve exponent, and the
// authored colour returns when the lifetime is over.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "scene/records/material.hpp"

namespace zy {
namespace {

// One pulse setup and the value it should yield at nowMs.
struct PulseCase {
  std::string label;
  uint32_t periodMs;
  int exponent;
  uint32_t startMs;
  uint32_t nowMs;
  float expected;  // diffuse red and emission green: authored 0, target 1
};

void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.label; }

class PulseCurve : public ::testing::TestWithParam<PulseCase> {};

// With authored 0 and target 1, the expected value is the shaped progress itself. Progress is the
// position within the period against the half period, rising and then mirrored. Trace: 250 of 500
// gives 0.5, exponent 1 squares it to 0.25, -1 gives 1 minus (0.5)², which is 0.75, and 2 squares
// twice to 0.0625. For clock_wraps, a start 100 ms before the wrap and now 150 give elapsed 250,
// hence 0.5.
TEST_P(PulseCurve, PlacesDiffuseAndEmissionOnTheCurve) {
  const PulseCase& c = GetParam();
  ZyMaterial material;
  material.SetDiffuse(0.0f, 0.2f, 0.2f, 1.0f);
  material.SetEmission(0.3f, 0.0f, 0.3f, 1.0f);
  material.SetAmbient(0.4f, 0.4f, 0.4f, 1.0f);
  ZyMaterialColor target;
  target.diffuse = {1.0f, 0.2f, 0.2f, 1.0f};
  target.emission = {0.3f, 1.0f, 0.3f, 1.0f};
  target.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  material.StartPulse(target, c.periodMs, 0, c.startMs, c.exponent);
  material.UpdateEffectiveColor(c.nowMs);
  const ZyMaterialColor& effective = material.EffectiveColor();
  EXPECT_FLOAT_EQ(effective.diffuse[0], c.expected);
  EXPECT_FLOAT_EQ(effective.emission[1], c.expected);
  EXPECT_FLOAT_EQ(effective.ambient[0], 0.4f);  // only diffuse and emission pulse
}

INSTANTIATE_TEST_SUITE_P(
    Table, PulseCurve,
    ::testing::Values(PulseCase{"start", 1000, 0, 0, 0, 0.0f},
                      PulseCase{"quarter_up", 1000, 0, 0, 250, 0.5f},
                      PulseCase{"half_is_target", 1000, 0, 0, 500, 1.0f},
                      PulseCase{"quarter_back", 1000, 0, 0, 750, 0.5f},
                      PulseCase{"next_period", 1000, 0, 0, 1250, 0.5f},
                      PulseCase{"ease_in_up", 1000, 1, 0, 250, 0.25f},
                      PulseCase{"ease_in_mirrored_back", 1000, 1, 0, 750, 0.25f},
                      PulseCase{"ease_out_up", 1000, -1, 0, 250, 0.75f},
                      PulseCase{"twice_squared", 1000, 2, 0, 250, 0.0625f},
                      PulseCase{"clock_wraps", 1000, 0, 0xFFFFFF9Cu, 150, 0.5f},
                      // A half period of 0 counts as complete: straight back.
                      PulseCase{"period_1", 1, 0, 0, 7, 0.0f}),
    [](const auto& info) { return info.param.label; });

// A lifetime of 3000 from start 100. Elapsed 2750 is 750 into a period, on the way back, giving
// 0.5. At exactly 3000 the pulse is still alive. At 3001 it ends, the authored 0 returns, and
// Changed is raised for the next update.
TEST(MaterialPulse, EndsAfterItsLifetimeWithTheAuthoredColour) {
  ZyMaterial material;
  material.SetDiffuse(0.0f, 0.0f, 0.0f, 1.0f);
  ZyMaterialColor target;
  target.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material.StartPulse(target, 1000, 3000, 100, 0);
  material.UpdateEffectiveColor(100 + 2750);
  EXPECT_FLOAT_EQ(material.EffectiveColor().diffuse[0], 0.5f);
  material.UpdateEffectiveColor(100 + 3000);
  EXPECT_TRUE(material.HasPulse());
  material.UpdateEffectiveColor(100 + 3001);
  EXPECT_FALSE(material.HasPulse());
  EXPECT_EQ(material.EffectiveColor().diffuse[0], 0.0f);
  EXPECT_TRUE(material.Changed());
}

// Writing color directly does not raise Changed, so the effective colour keeps the default 1. A
// setter raises it, and the next update copies the colour and clears it.
TEST(MaterialPulse, WithoutPulseTheAuthoredColourIsCopiedOnlyWhenChanged) {
  ZyMaterial material;
  material.UpdateEffectiveColor(0);
  material.color.diffuse = {0.5f, 0.5f, 0.5f, 1.0f};  // not through a setter
  material.UpdateEffectiveColor(10);
  EXPECT_EQ(material.EffectiveColor().diffuse[0], 1.0f);
  material.SetDiffuse(0.25f, 0.25f, 0.25f, 1.0f);
  material.UpdateEffectiveColor(20);
  EXPECT_EQ(material.EffectiveColor().diffuse[0], 0.25f);
  EXPECT_FALSE(material.Changed());
}

// StartPulse with period 0 starts nothing, so updates keep the authored default of 1.
TEST(MaterialPulse, PeriodZeroIsNoPulse) {
  ZyMaterial material;
  ZyMaterialColor target;
  target.diffuse = {0.0f, 0.0f, 0.0f, 0.0f};
  material.StartPulse(target, 0, 0, 0, 0);
  EXPECT_FALSE(material.HasPulse());
  material.UpdateEffectiveColor(300);
  EXPECT_EQ(material.EffectiveColor().diffuse[0], 1.0f);
}

// Exponents at the int limits must return a settled value instead of repeating the shaping that
// many times. 0.5 goes to 0 or 1 depending on the sign, and 1 stays 1.
TEST(MaterialPulse, ExtremeExponentsSettleWithoutLooping) {
  EXPECT_EQ(ShapePulseProgress(0.5f, INT_MAX), 0.0f);
  EXPECT_EQ(ShapePulseProgress(0.5f, INT_MIN), 1.0f);
  EXPECT_EQ(ShapePulseProgress(1.0f, INT_MAX), 1.0f);
}

}  // namespace
}  // namespace zy
