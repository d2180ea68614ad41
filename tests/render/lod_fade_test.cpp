// Level-of-detail choices (regions, cross-fade, switch) and the distance
// fade, as tables of distances and what each gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "render/frame/distance_fade.hpp"
#include "render/frame/lod_choice.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {
namespace {

// A mesh with two coarser levels; list order is coarsest first, as the
// "first level below d" rules expect.
class LodTest : public ::testing::Test {
 protected:
  // Level 0 switches at 100 and level 1 at 50. Each level's box spans plus or minus its switch
  // distance in x but only plus or minus 10 in y and z, so the region cases can also leave a box
  // sideways.
  LodTest() {
    for (float switch_distance : {100.0f, 50.0f}) {
      auto level = std::make_unique<CZyMesh>();
      level->bounds = ZyBox({-switch_distance, -10, -10}, {switch_distance, 10, 10});
      mesh.subMeshes.push_back(std::move(level));
    }
  }
  // -1 stands for the mesh itself, which the choice returns when no coarser level applies; other
  // values index subMeshes.
  CZyMesh* Level(int i) { return i < 0 ? &mesh : mesh.subMeshes[size_t(i)].get(); }
  // Sets the mesh's LOD kind and runs ChooseLod with the item at the origin and a region factor of
  // 1. The tables use kind 0 for regions, 1 for cross-fade and 2 for switch.
  LodChoice Choose(uint8_t type, float d, Point3 camera = {}) {
    mesh.lodType = type;
    LodChoice choice;
    ChooseLod(mesh, {{0, 0, 0}, camera, d, 1.0f}, choice);
    return choice;
  }

  CZyMesh mesh;
};

// Levels are checked coarsest first. At d=51, level 0 is passed over because 100 is not below 51,
// and level 1 is taken because 50 is. At d=50 neither switch distance is below d, so the mesh
// itself draws; switching never blends.
TEST_F(LodTest, SwitchDrawsTheFirstLevelBelowTheDistance) {
  const struct {
    float d;
    int level;  // -1: the mesh itself
  } cases[] = {{10, -1}, {50, -1}, {51, 1}, {100, 1}, {101, 0}, {5000, 0}};
  for (const auto& c : cases) {
    const LodChoice choice = Choose(2, c.d);
    EXPECT_EQ(choice.drawn, Level(c.level)) << c.d;
    EXPECT_EQ(choice.blend, 1.0f);
    EXPECT_TRUE(choice.fadingIn.empty());
  }
}

TEST_F(LodTest, RegionsDrawTheFirstBoxTheCameraIsOutside) {
  const struct {
    Point3 camera;
    int level;
  } cases[] = {{{0, 0, 0}, -1}, {{75, 0, 0}, 1}, {{150, 0, 0}, 0}, {{0, 20, 0}, 0}};
  for (const auto& c : cases) EXPECT_EQ(Choose(0, 0, c.camera).drawn, Level(c.level)) << c.camera.x;
  // The region factor scales the boxes; the item's position moves them.
  mesh.lodType = 0;
  LodChoice choice;
  // Factor 2 widens level 1's box to plus or minus 100 in x, so the camera at 75 is inside every
  // box and the mesh itself draws.
  ChooseLod(mesh, {{0, 0, 0}, {75, 0, 0}, 0, 2.0f}, choice);
  EXPECT_EQ(choice.drawn, &mesh);
  // The item at x=100 shifts level 1's box to 50..150, which again contains the camera at 75.
  ChooseLod(mesh, {{100, 0, 0}, {75, 0, 0}, 0, 1.0f}, choice);
  EXPECT_EQ(choice.drawn, &mesh);
}

// Each band is 15 units centred on a level's switch distance: level 1's runs 42.5..57.5 and level
// 0's runs 92.5..107.5. At d=95 the blend is (95 - 92.5) / 15 = 1/6.
TEST_F(LodTest, CrossFadeBlendsAcrossFifteenUnitBands) {
  const struct {
    float d;
    int drawn;
    float blend;
    int fading;  // the level fading in, -2: none
  } cases[] = {
      {30, -1, 1.0f, -2},    // before every band
      {50, -1, 0.5f, 1},     // middle of level 1's band: (50 - 42.5) / 15
      {57.5f, -1, 1.0f, 1},  // its upper edge: fully faded in
      {58, 1, 1.0f, -2},     // past it: level 1 drawn alone
      {95, 1, 1.0f / 6, 0},  // level 0's band, level 1 drawn and fading out
      {120, 0, 1.0f, -2},
  };
  for (const auto& c : cases) {
    const LodChoice choice = Choose(1, c.d);
    EXPECT_EQ(choice.drawn, Level(c.drawn)) << c.d;
    EXPECT_NEAR(choice.blend, c.blend, 1e-5f) << c.d;
    if (c.fading == -2) {
      EXPECT_TRUE(choice.fadingIn.empty()) << c.d;
    } else {
      ASSERT_EQ(choice.fadingIn.size(), 1u) << c.d;
      EXPECT_EQ(choice.fadingIn[0].mesh, Level(c.fading));
    }
  }
}

TEST_F(LodTest, AlphaReferenceIsLoweredByTheCubeAndNeverBelowZero) {
  EXPECT_FLOAT_EQ(LoweredAlphaReference(1.0f, 0.5f, 1.0f), 0.875f);
  EXPECT_FLOAT_EQ(LoweredAlphaReference(1.0f, 0.5f, 2.0f), 0.75f);
  EXPECT_FLOAT_EQ(LoweredAlphaReference(0.1f, 1.0f, 1.0f), 0.0f);
}

// Between 100 and 200 the colour is scaled by (200 - d) / 100, so d=150 gives an alpha of 0.8 x
// 0.5 = 0.4. Emission scales only with additive blending (0.2 becomes 0.1). The start itself
// leaves the colour alone, while the end and NaN drop the item.
TEST(DistanceFadeTest, FadesBetweenStartAndEnd) {
  ZyMaterial material;
  material.fadeStart = 100;
  material.fadeEnd = 200;
  material.SetDiffuse(0.5f, 0.5f, 0.5f, 0.8f);
  material.SetEmission(0.2f, 0.4f, 0.6f, 1.0f);
  material.UpdateEffectiveColor(0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float distance;
    int blend;
    FadeOutcome outcome;
    float diffuseAlpha;
    float emissionRed;
  } cases[] = {
      {50, kBlendModeNone, FadeOutcome::kUnchanged, 0.8f, 0.2f},
      {100, kBlendModeNone, FadeOutcome::kUnchanged, 0.8f, 0.2f},
      {150, kBlendModeNone, FadeOutcome::kFaded, 0.4f, 0.2f},
      {175, kBlendModeAlpha, FadeOutcome::kFaded, 0.2f, 0.2f},
      {150, kBlendModeAdd, FadeOutcome::kFaded, 0.4f, 0.1f},  // diffuse and emission scale
      {200, kBlendModeNone, FadeOutcome::kDropped, 0.8f, 0.2f},
      {nan, kBlendModeNone, FadeOutcome::kDropped, 0.8f, 0.2f},
  };
  for (const auto& c : cases) {
    // A fresh copy is taken for each case, so one case's scaling does not carry into the next.
    MaterialColorValues color = material.EffectiveColor();
    color.blendMode = c.blend;
    EXPECT_EQ(ApplyDistanceFade(material, c.distance, color), c.outcome) << c.distance;
    EXPECT_NEAR(color.diffuse[3], c.diffuseAlpha, 1e-6f) << c.distance;
    EXPECT_NEAR(color.emission[0], c.emissionRed, 1e-6f) << c.distance;
  }
}

TEST(DistanceFadeTest, NoFadeEndOrAnEmptyRangeNeverDivides) {
  ZyMaterial material;
  MaterialColorValues color;
  // A default material has no fade end, so even a huge distance leaves the colour unchanged.
  EXPECT_EQ(ApplyDistanceFade(material, 1e9f, color), FadeOutcome::kUnchanged);
  material.fadeStart = 50;
  material.fadeEnd = 50;
  // With start equal to end, distances split on either side of 50 without a zero-length range ever
  // being divided by.
  EXPECT_EQ(ApplyDistanceFade(material, 40, color), FadeOutcome::kUnchanged);
  EXPECT_EQ(ApplyDistanceFade(material, 60, color), FadeOutcome::kDropped);
  // Dropping leaves the colour as it was.
  EXPECT_EQ(color.diffuse[3], 1.0f);
}

}  // namespace
}  // namespace zy
