// The octree's queries: ray casts (facing rule, filter, reach, nearest hit,
// segments of any length), line of sight and the sphere push-out, and the
// ray cast against a plain loop over every triangle on a random world.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <ostream>
#include <string>

#include "scene/world/oct_geometry.hpp"
#include "scene/world/oct_tree.hpp"

namespace zy {
namespace {

// A 100 x 100 square at height y facing up (+y), as two triangles.
void OctAddFloor(ZyOctTree& tree, int32_t owner, float y) {
  // The corner order gives both triangles a +y facing, so rays coming down hit and rays going up
  // pass through.
  tree.AddTriangle(owner, {-50, y, -50}, {-50, y, 50}, {50, y, -50});
  tree.AddTriangle(owner, {50, y, 50}, {50, y, -50}, {-50, y, 50});
}

// A wall in the plane x = 20, y 0..10, z -10..10, facing -x.
void OctAddWall(ZyOctTree& tree, int32_t owner) {
  // The corner order gives both triangles a -x facing, so segments heading toward +x meet the
  // front.
  tree.AddTriangle(owner, {20, 0, -10}, {20, 0, 10}, {20, 10, -10});
  tree.AddTriangle(owner, {20, 10, 10}, {20, 10, -10}, {20, 0, 10});
}

// Each axis is compared on its own. A tolerance of 0 demands exact values.
void ExpectPoint(Point3 actual, Point3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class OctQuery : public ::testing::Test {
 protected:
  // Each test starts with a tree of half size 100 holding the owner 3 floor at y = 0.
  OctQuery() : tree(100) { OctAddFloor(tree, 3, 0); }
  ZyOctTree tree;
};

TEST_F(OctQuery, RayDownOntoTheFloorHits) {
  const std::optional<OctRayHit> hit = tree.RayCast({1.5f, 10, 2.5f}, {1.5f, -10, 2.5f});
  ASSERT_TRUE(hit);
  ExpectPoint(hit->point, {1.5f, 0, 2.5f});
  ExpectPoint(hit->normal, {0, 1, 0});
  EXPECT_EQ(hit->owner, 3);
  // The angle is measured between the ray's direction (0, -1, 0) and the normal (0, 1, 0), so a
  // ray straight down gives 180.
  EXPECT_FLOAT_EQ(hit->angle, 180.0f);
  EXPECT_FLOAT_EQ(hit->distance, 10.0f);
}

TEST_F(OctQuery, RayFromBehindPassesThrough) {
  // A ray travelling along the normal meets the back of the floor and is ignored.
  EXPECT_FALSE(tree.RayCast({1.5f, -10, 2.5f}, {1.5f, 10, 2.5f}));
}

// A zero-length segment never hits, even with a reach of 100. LineOfSight then reports no block.
TEST_F(OctQuery, RayWhoseEndsAreEqualNeverHits) {
  EXPECT_FALSE(tree.RayCast({1.5f, 0, 2.5f}, {1.5f, 0, 2.5f}, 100.0f));
  EXPECT_FALSE(tree.LineOfSight({1.5f, 0, 2.5f}, {1.5f, 0, 2.5f}));
}

// Rays crossing the floor at an angle `degrees` from its normal: from
// below when they climb, from above when they fall.
struct OctAngleCase {
  std::string label;
  double degrees;
  bool hits;
};

void PrintTo(const OctAngleCase& c, std::ostream* os) { *os << c.label; }

class OctFacingAngle : public ::testing::TestWithParam<OctAngleCase> {};

// The direction is (sin, cos, 0): 0 degrees points straight up through the floor's back, and 180
// straight down. Angles of 89 and above hit, so 89.5 does from behind and 88.5 does not.
TEST_P(OctFacingAngle, HitsFromEightyNineDegrees) {
  ZyOctTree tree(100);
  OctAddFloor(tree, 3, 0);
  const OctAngleCase& c = GetParam();
  const double radians = c.degrees * std::numbers::pi / 180.0;
  const Point3 direction = {float(std::sin(radians)), float(std::cos(radians)), 0};
  // Start 0.1 on the side the ray comes from. At 89.5 degrees, cos is about 0.0087, so the floor
  // is reached after about 11.5 units, well within the 60 cast.
  const Point3 start = {-30, direction.y > 0 ? -0.1f : 0.1f, 0};
  const std::optional<OctRayHit> hit = tree.RayCast(start, start + direction * 60.0f);
  ASSERT_EQ(hit.has_value(), c.hits);
  if (hit) {
    EXPECT_NEAR(hit->angle, c.degrees, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OctFacingAngle,
                         ::testing::Values(OctAngleCase{"from_behind_straight", 0.0, false},
                                           OctAngleCase{"from_behind_88_5", 88.5, false},
                                           OctAngleCase{"from_behind_89_5", 89.5, true},
                                           OctAngleCase{"from_front_91", 91.0, true},
                                           OctAngleCase{"from_front_straight", 180.0, true}),
                         [](const auto& info) { return info.param.label; });

TEST_F(OctQuery, FilterPassesOverTheOwnersItRefuses) {
  OctAddFloor(tree, 4, -5);
  // The filter refuses owner 3, so the cast passes the y = 0 floor and stops at the owner 4 floor
  // at y = -5.
  const auto not_three = [](int32_t owner) { return owner != 3; };
  const std::optional<OctRayHit> hit = tree.RayCast({1, 10, 1}, {1, -10, 1}, {}, not_three);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->owner, 4);
  EXPECT_FLOAT_EQ(hit->point.y, -5.0f);
}

TEST_F(OctQuery, ReachBoundsTheHitDistance) {
  const struct {
    float reach;
    bool hits;
  } cases[] = {{5.0f, false}, {10.0f, false}, {10.5f, true}, {1e9f, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(tree.RayCast({1, 10, 1}, {1, -10, 1}, c.reach).has_value(), c.hits) << c.reach;
  }
}

TEST_F(OctQuery, NearestFloorWins) {
  OctAddFloor(tree, 4, -5);
  EXPECT_EQ(tree.RayCast({1, 10, 1}, {1, -10, 1})->owner, 3);
  // From y = -2 the y = 0 floor lies behind the start, so only the lower floor is on the segment.
  EXPECT_EQ(tree.RayCast({1, -2, 1}, {1, -10, 1})->owner, 4);
}

// Segment ends far beyond the tree (where a walk in fixed steps would
// never end): the part inside the tree is still walked exactly.
struct OctHugeCase {
  std::string label;
  Point3 start;
  Point3 end;
  std::optional<Point3> hit;
};

void PrintTo(const OctHugeCase& c, std::ostream* os) { *os << c.label; }

class OctHugeSegment : public ::testing::TestWithParam<OctHugeCase> {};

// Here the floor is at y = 10 and the wall at x = 20 spans y 0..10.
TEST_P(OctHugeSegment, EndsWithTheNearestHit) {
  ZyOctTree tree(100);
  OctAddFloor(tree, 3, 10);
  OctAddWall(tree, 4);
  const OctHugeCase& c = GetParam();
  const std::optional<OctRayHit> hit = tree.RayCast(c.start, c.end);
  ASSERT_EQ(hit.has_value(), c.hit.has_value());
  if (hit) {
    ExpectPoint(hit->point, *c.hit);
  }
}

constexpr float kOctFar = 1e30f;
constexpr float kOctMax = std::numeric_limits<float>::max();

// Vertical meets the floor's front at y = 10. Horizontal at y = 5 meets the wall's front at x =
// 20. The diagonal crosses the floor from below and passes the wall's plane at y = 20, above its
// top. A y of 500 never enters the box.
INSTANTIATE_TEST_SUITE_P(
    Table, OctHugeSegment,
    ::testing::Values(
        OctHugeCase{
            "vertical", {1.5f, kOctFar, 2.5f}, {1.5f, -kOctFar, 2.5f}, Point3{1.5f, 10, 2.5f}},
        OctHugeCase{
            "float_max", {1.5f, kOctMax, 2.5f}, {1.5f, -kOctMax, 2.5f}, Point3{1.5f, 10, 2.5f}},
        OctHugeCase{"horizontal", {-kOctFar, 5, 1}, {kOctFar, 5, 1}, Point3{20, 5, 1}},
        OctHugeCase{"diagonal_from_behind",
                    {-kOctFar, -kOctFar, -kOctFar},
                    {kOctFar, kOctFar, kOctFar},
                    std::nullopt},
        OctHugeCase{"outside_the_tree", {-kOctFar, 500, 0}, {kOctFar, 500, 0}, std::nullopt}),
    [](const auto& info) { return info.param.label; });

// offset moves the line; the offset_over_it case lifts it by 20, above the wall's top at y = 10.
struct OctSightCase {
  std::string label;
  Point3 from;
  Point3 to;
  Point3 offset;
  bool blocked;
};

void PrintTo(const OctSightCase& c, std::ostream* os) { *os << c.label; }

class OctLineOfSight : public ::testing::TestWithParam<OctSightCase> {};

// LineOfSight returns true when blocked, and unlike RayCast it also counts the back of a triangle.
// A line stopping at x = 19, or one of zero length, is not blocked.
TEST_P(OctLineOfSight, BlockedByAnyTriangleBetween) {
  ZyOctTree tree(100);
  OctAddWall(tree, 4);
  const OctSightCase& c = GetParam();
  EXPECT_EQ(tree.LineOfSight(c.from, c.to, c.offset), c.blocked);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OctLineOfSight,
    ::testing::Values(OctSightCase{"through_the_front", {0, 5, 0}, {40, 5, 0}, {}, true},
                      OctSightCase{"through_the_back", {40, 5, 0}, {0, 5, 0}, {}, true},
                      OctSightCase{"beside", {0, 5, 20}, {40, 5, 20}, {}, false},
                      OctSightCase{"short_of_it", {0, 5, 0}, {19, 5, 0}, {}, false},
                      OctSightCase{"offset_over_it", {0, 5, 0}, {40, 5, 0}, {0, 20, 0}, false},
                      OctSightCase{"huge", {-kOctFar, 5, 0}, {kOctFar, 5, 0}, {}, true},
                      OctSightCase{"ends_equal", {20, 5, 0}, {20, 5, 0}, {}, false}),
    [](const auto& info) { return info.param.label; });

// A radius of 1 needs the centre 1 above the floor. Moving from 1.5 to 0.5 is therefore pushed
// back to 1.0, a correction of exactly 0.5 up. The angle is between the downward motion and the
// upward normal.
TEST_F(OctQuery, SphereFallingOntoTheFloorIsPushedUp) {
  const OctPushOut out = tree.SpherePushOut({1.5f, 1.5f, 2.5f}, {1.5f, 0.5f, 2.5f}, 1.0f);
  EXPECT_TRUE(out.touched);
  ExpectPoint(out.position, {1.5f, 1.0f, 2.5f}, 0);
  ExpectPoint(out.correction, {0, 0.5f, 0}, 0);
  EXPECT_EQ(out.owner, 3);
  EXPECT_FLOAT_EQ(out.angle, 180.0f);
}

TEST_F(OctQuery, SphereSlidingAlongTheFloorIsPushedUp) {
  // Sliding level at y = 0.5 overlaps the floor by 0.5 and is lifted to 1.0, as in a fall.
  const OctPushOut out = tree.SpherePushOut({0, 0.5f, 2.5f}, {1.5f, 0.5f, 2.5f}, 1.0f);
  EXPECT_TRUE(out.touched);
  ExpectPoint(out.position, {1.5f, 1.0f, 2.5f});
}

// The sphere rising from below meets only the floor's back, and the sphere at y = 4 is beyond its
// radius. In each case, including the filtered one, the position must come back exactly unchanged.
TEST_F(OctQuery, SphereIsLeftAloneWhenNothingFacesItOrOverlapsIt) {
  const auto refuse_all = [](int32_t) { return false; };
  const struct {
    std::string label;
    Point3 previous;
    Point3 position;
    ZyOctTree::OwnerFilter filter;
  } cases[] = {{"rising_from_below", {1.5f, -1.5f, 2.5f}, {1.5f, -0.5f, 2.5f}, {}},
               {"above_the_floor", {1.5f, 5, 2.5f}, {1.5f, 4, 2.5f}, {}},
               {"filtered_out", {1.5f, 1.5f, 2.5f}, {1.5f, 0.5f, 2.5f}, refuse_all}};
  for (const auto& c : cases) {
    const OctPushOut out = tree.SpherePushOut(c.previous, c.position, 1.0f, c.filter);
    EXPECT_FALSE(out.touched) << c.label;
    ExpectPoint(out.position, c.position, 0);
  }
}

// The nearest facing hit of every triangle, as the tree's ray cast defines it.
std::optional<double> OctNearestByLoop(const std::vector<OctTriangle>& triangles, Point3 start,
                                       Point3 end) {
  // The direction is normalized, so each t from SegmentMeetsTriangle is a distance along the
  // segment within 0..length.
  const Vec3d origin = ToVec3d(start);
  const Vec3d delta = ToVec3d(end) - origin;
  const double length = std::sqrt(Dot(delta, delta));
  const Vec3d direction = delta * (1.0 / length);
  std::optional<double> best;
  for (const OctTriangle& triangle : triangles) {
    const std::optional<double> t = SegmentMeetsTriangle(origin, direction, 0, length, triangle);
    // The distance is checked before facing, so a nearer back-facing triangle never hides a
    // farther facing one.
    if (!t || (best && *t >= *best)) continue;
    // Triangles under 89 degrees are skipped, the same cutoff OctFacingAngle finds in RayCast.
    if (AngleDegrees(ToPoint3(direction), FacingNormal(triangle)) < 89.0f) continue;
    best = t;
  }
  return best;
}

// The 3000 triangles have corners within 10 of a point in ±90, so all lie inside the tree's ±100
// box. Ray ends in ±150 mean many segments start or end outside it.
TEST(OctRandomWorld, RayCastFindsWhatALoopOverEveryTriangleFinds) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> place(-90.0f, 90.0f);
  std::uniform_real_distribution<float> reach(-10.0f, 10.0f);
  std::uniform_real_distribution<float> anywhere(-150.0f, 150.0f);
  ZyOctTree tree(100);
  std::vector<OctTriangle> triangles;
  for (int32_t i = 0; i < 3000; ++i) {
    const Point3 a = {place(random), place(random), place(random)};
    const OctTriangle triangle{i,
                               {a, a + Point3{reach(random), reach(random), reach(random)},
                                a + Point3{reach(random), reach(random), reach(random)}}};
    tree.AddTriangle(i, triangle.vertex[0], triangle.vertex[1], triangle.vertex[2]);
    triangles.push_back(triangle);
  }
  int hits = 0;
  for (int i = 0; i < 500; ++i) {
    const Point3 start = {anywhere(random), anywhere(random), anywhere(random)};
    const Point3 end = {anywhere(random), anywhere(random), anywhere(random)};
    const std::optional<double> expected = OctNearestByLoop(triangles, start, end);
    const std::optional<OctRayHit> hit = tree.RayCast(start, end);
    ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
    if (!hit) continue;
    ++hits;
    EXPECT_NEAR(hit->distance, *expected, 1e-3) << "ray " << i;
    // A ray with a facing hit must also report its line of sight as blocked.
    EXPECT_EQ(tree.LineOfSight(start, end), true) << "ray " << i;
  }
  // At least 100 of the 500 rays must hit, so the distance comparison is actually exercised.
  EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace zy
