// The level-of-detail basis: the factors it gives as the field of view
// changes, turning it off, and the bases and fields of view it ignores.
#include "render/gl/lod_basis.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "base/rotation.hpp"

namespace zy {
namespace {

void ExpectFactors(const LodBasis& lod, float distance, float region) {
  EXPECT_FLOAT_EQ(lod.Factors().distance, distance);
  EXPECT_FLOAT_EQ(lod.Factors().region, region);
}

TEST(LodBasis, FactorsFollowTheFieldOfViewWhileABasisIsSet) {
  LodBasis lod;
  ExpectFactors(lod, 1, 1);
  lod.FieldOfViewChanged(DegreesToRadians(30));
  ExpectFactors(lod, 1, 1);  // no basis yet
  ASSERT_TRUE(lod.SetBasis(DegreesToRadians(60), DegreesToRadians(30)));
  ExpectFactors(lod, 0.5f, 4);  // at once, at the current field of view
  lod.FieldOfViewChanged(DegreesToRadians(90));
  ExpectFactors(lod, 1.5f, 4.0f / 9.0f);
  // Off: both factors back to 1, and they stay there.
  ASSERT_TRUE(lod.SetBasis(0, DegreesToRadians(90)));
  EXPECT_FALSE(lod.IsOn());
  ExpectFactors(lod, 1, 1);
  lod.FieldOfViewChanged(DegreesToRadians(30));
  ExpectFactors(lod, 1, 1);
}

TEST(LodBasis, RefusedBasesAndUnusableFieldsOfViewChangeNothing) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  LodBasis lod;
  ASSERT_TRUE(lod.SetBasis(DegreesToRadians(60), DegreesToRadians(30)));
  for (float basis : {-0.5f, kInfinity, kNan}) EXPECT_FALSE(lod.SetBasis(basis, 1.0f)) << basis;
  for (float fov : {0.0f, -1.0f, kInfinity, kNan}) lod.FieldOfViewChanged(fov);
  EXPECT_FLOAT_EQ(lod.Basis(), DegreesToRadians(60));
  ExpectFactors(lod, 0.5f, 4);
  // A basis of almost nothing would give factors no float holds.
  ASSERT_TRUE(lod.SetBasis(1e-40f, 1.0f));
  ExpectFactors(lod, 0.5f, 4);
}

}  // namespace
}  // namespace zy
