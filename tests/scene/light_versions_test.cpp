// Light records of every version: 1 and 2 carry their colours inline (2
// adds the kind), 3 a whole material; a version above 3 gives only its
// placement, and an unknown older one is read like 3.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scene/records/light.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::RecordBytes;

// The expected fields a record of one version should yield. label names the instance in test names
// and failure output.
struct LightCase {
  std::string label;
  RecordBytes bytes;
  int32_t enabled;
  int32_t kind;
  float diffuseRed;
  float emissionAlpha;
  std::u16string slot0;
};

// gtest calls this to print a parameter, so failures show the label instead of raw bytes.
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.label; }

class LightVersions : public ::testing::TestWithParam<LightCase> {};

// Placement, y position 2 and cutoff 30, is read from every version. Only the colour fields and
// enabled and kind differ. v4 keeps a new light's defaults for everything after the placement.
TEST_P(LightVersions, ReadsTheFieldsOfItsVersion) {
  const LightCase& c = GetParam();
  ZyLight light;
  ASSERT_TRUE(testing::ReadRecord(light, c.bytes));
  EXPECT_EQ(light.position[1], 2.0f);
  EXPECT_EQ(light.spotCutoff, 30.0f);
  EXPECT_EQ(light.enabled, c.enabled);
  EXPECT_EQ(light.kind, c.kind);
  EXPECT_FLOAT_EQ(light.material.color.diffuse[0], c.diffuseRed);
  EXPECT_FLOAT_EQ(light.material.color.emission[3], c.emissionAlpha);
  EXPECT_EQ(light.material.slots[0].textureName, c.slot0);
}

// A new light's colours: white diffuse, emission (0, 0, 0, 1).
INSTANTIATE_TEST_SUITE_P(
    Table, LightVersions,
    ::testing::Values(
        LightCase{"v1_colours_inline", testing::LightRecordOld(1), 0, 1, 0.25f, 0.4f, u""},
        LightCase{"v2_adds_kind", testing::LightRecordOld(2), 0, 3, 0.25f, 0.4f, u""},
        LightCase{"v3", testing::LightRecordV3(testing::DefaultMaterialRecord()), 0, 2, 0.5f, 1.6f,
                  u"Wood"},
        LightCase{"v0_as_newest", testing::LightRecordV3(testing::DefaultMaterialRecord(), 0), 0, 2,
                  0.5f, 1.6f, u"Wood"},
        LightCase{"v4_placement_only", testing::LightRecordV3(testing::DefaultMaterialRecord(), 4),
                  1, 1, 1.0f, 1.0f, u""}),
    [](const auto& info) { return info.param.label; });

// UpdateEffectiveColor first clears Changed. Reading an old record with inline colours must raise
// it again, so the next update copies the record's diffuse green of 0.5 into the effective colour.
TEST(LightVersions, OldColoursMarkTheMaterialChanged) {
  ZyLight light;
  light.material.UpdateEffectiveColor(0);
  ASSERT_FALSE(light.material.Changed());
  ASSERT_TRUE(testing::ReadRecord(light, testing::LightRecordOld(1)));
  EXPECT_TRUE(light.material.Changed());
  light.material.UpdateEffectiveColor(0);
  EXPECT_FLOAT_EQ(light.material.EffectiveColor().diffuse[1], 0.5f);
}

}  // namespace
}  // namespace zy
