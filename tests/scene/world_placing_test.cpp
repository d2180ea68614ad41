// Placed objects: their triangles reach the octree (which is made, and
// grown once to hold far bounds, keeping every earlier object's triangles,
// regions and graphs), their regions list them in the leaves they touch,
// and what gives no collision or no region is still filed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/rotation.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_bytes.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// A square of half size 1 whose centre is at `at`, its bounds placed.
std::unique_ptr<ZyWorldObject> PlacedSquareObject(int32_t id, std::u16string name, Point3 at) {
  auto object = testing::MakeWorldObject(id, std::move(name));
  object->mesh = testing::WorldSquareMesh();
  object->frame.matrix = TranslationMatrix(at);
  object->bounds.SetToPlaced(object->mesh->bounds, object->Matrix());
  return object;
}

std::optional<int32_t> OwnerBelow(const ZyOctTree& tree, Point3 at) {
  const auto hit = tree.RayCast({at.x + 0.25f, at.y + 5, at.z + 0.25f},
                                {at.x + 0.25f, at.y - 5, at.z + 0.25f});
  if (!hit) return std::nullopt;
  return hit->owner;
}

size_t TriangleCount(const ZyOctTree& tree) {
  size_t count = 0;
  tree.VisitLeaves([&count](const OctNode& leaf) { count += leaf.triangles.size(); });
  return count;
}

struct HalfSizeCase {
  const char* label;
  float half;
  ZyBox bounds;
  std::optional<float> expected;
};

class OctHalfSizeToHoldTest : public ::testing::TestWithParam<HalfSizeCase> {};

TEST_P(OctHalfSizeToHoldTest, DoublesUntilTheBoundsFit) {
  EXPECT_EQ(OctHalfSizeToHold(GetParam().half, GetParam().bounds), GetParam().expected);
}

constexpr float kPlacingNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, OctHalfSizeToHoldTest,
    ::testing::Values(
        HalfSizeCase{"inside", 2000, ZyBox({-5, -5, -5}, {5, 5, 5}), 2000.0f},
        HalfSizeCase{"on_the_boundary", 2000, ZyBox({1990, 0, 0}, {2000, 1, 1}), 2000.0f},
        HalfSizeCase{"three_doublings", 2000, ZyBox({8999, -1, -1}, {9001, 1, 1}), 16000.0f},
        HalfSizeCase{"below_the_minimum", 2000, ZyBox({0, -4001, 0}, {1, 0, 1}), 8000.0f},
        HalfSizeCase{"no_size_takes_the_default", 0, ZyBox({0, 0, 0}, {1, 1, 1}), 2000.0f},
        HalfSizeCase{"no_finite_size", 2000, ZyBox({3e38f, 0, 0}, {3.4e38f, 1, 1}), std::nullopt},
        HalfSizeCase{"not_finite", 2000, ZyBox({kPlacingNaN, 0, 0}, {1, 1, 1}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// Growth from 2000 to 16000 happens in one rebuild that gives every earlier
// object back its triangles and regions and keeps both graphs.
TEST(WorldPlacingTest, AFarObjectGrowsTheTreeOnceAndEveryObjectKeepsItsTriangles) {
  testing::CapturedLog log;
  ZyWorldData world;
  world.AddPlaced(PlacedSquareObject(1, u"a", {0, 0, 0}));
  world.AddPlaced(PlacedSquareObject(2, u"b", {100, 10, 100}));
  auto regioned = PlacedSquareObject(3, u"c", {-500, 0, 300});
  regioned->region = ZyBox({-520, -20, 280}, {-480, 20, 320});
  world.AddPlaced(std::move(regioned));
  ASSERT_NE(world.Tree(), nullptr);
  EXPECT_EQ(world.Tree()->Box().max.z, 2000.0f);
  auto graph0 = std::make_unique<NavGraphRecord>();
  auto graph1 = std::make_unique<NavGraphRecord>();
  const NavGraphRecord* kept0 = graph0.get();
  const NavGraphRecord* kept1 = graph1.get();
  world.Tree()->SetGraph(0, std::move(graph0));
  world.Tree()->SetGraph(1, std::move(graph1));

  world.AddPlaced(PlacedSquareObject(4, u"far", {9000, 0, 0}));
  const ZyOctTree& tree = *world.Tree();
  EXPECT_EQ(tree.Box().min.x, -16000.0f);
  EXPECT_EQ(tree.Box().max.z, 16000.0f);
  EXPECT_EQ(tree.Graph(0), kept0);
  EXPECT_EQ(tree.Graph(1), kept1);
  EXPECT_EQ(OwnerBelow(tree, {0, 0, 0}), 1);
  EXPECT_EQ(OwnerBelow(tree, {100, 10, 100}), 2);
  EXPECT_EQ(OwnerBelow(tree, {-500, 0, 300}), 3);
  EXPECT_EQ(OwnerBelow(tree, {9000, 0, 0}), 4);
  EXPECT_EQ(tree.ObjectsAt({-500, 0, 300}), std::vector<int32_t>{3});
  EXPECT_TRUE(log.Lines().empty());
}

struct RegionCase {
  const char* label;
  ZyBox region;
  Point3 probe;  // a point in a leaf the region touches only on its boundary
  bool placed;
};

class PlacedRegionTest : public ::testing::TestWithParam<RegionCase> {};

// Placing a region takes the object off the always-drawn list (class 0); an
// empty region keeps an editor object of class 1 always drawn.
TEST_P(PlacedRegionTest, PlacesTheRegionOrKeepsTheClass) {
  const RegionCase& c = GetParam();
  ZyWorldData world;
  auto object = testing::MakeWorldObject(5, u"Sign");
  object->light = std::make_unique<ZyLight>();
  object->alwaysDrawnClass = 1;
  object->region = c.region;
  ZyWorldObject* placed = world.AddPlaced(std::move(object));
  ASSERT_NE(placed, nullptr);
  ASSERT_NE(world.Tree(), nullptr);
  EXPECT_EQ(placed->alwaysDrawnClass, c.placed ? 0 : 1);
  EXPECT_EQ(world.AlwaysDrawn().size(), c.placed ? 0u : 1u);
  const std::vector<int32_t> listed = world.Tree()->ObjectsAt(c.probe);
  EXPECT_EQ(listed, c.placed ? std::vector<int32_t>{5} : std::vector<int32_t>{});
  EXPECT_EQ(world.FindById(5), placed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacedRegionTest,
    ::testing::Values(
        // The root's lower leaves end at 0: a region starting at 0 touches them.
        RegionCase{"box_from_the_centre", ZyBox({0, 0, 0}, {10, 10, 10}), {-1, -1, -1}, true},
        RegionCase{"extent_in_x_only", ZyBox({0, 5, 0}, {10, 5, 0}), {-1, 4, -1}, true},
        RegionCase{"extent_in_y_only", ZyBox({0, 0, 3}, {0, 10, 3}), {-1, -1, 2}, true},
        RegionCase{"extent_in_z_only", ZyBox({0, 0, 0}, {0, 0, 10}), {1, 1, 1}, false},
        RegionCase{"empty", ZyBox(), {0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct NoCollisionCase {
  const char* label;
  bool mesh;
  bool noCollision;
  bool finiteBounds;
  bool logged;
};

class NoCollisionTest : public ::testing::TestWithParam<NoCollisionCase> {};

TEST_P(NoCollisionTest, FiledWithoutTriangles) {
  const NoCollisionCase& c = GetParam();
  testing::CapturedLog log;
  ZyWorldData world;
  auto object = c.mesh ? PlacedSquareObject(6, u"Grass", {3, 0, 3})
                       : testing::MakeWorldObject(6, u"Grass");
  if (c.mesh) object->mesh->noCollision = c.noCollision ? 1 : 0;
  if (!c.finiteBounds) object->bounds.max.y = std::numeric_limits<float>::infinity();
  ASSERT_NE(world.AddPlaced(std::move(object)), nullptr);
  EXPECT_NE(world.FindByName(u"grass"), nullptr);
  ASSERT_NE(world.Tree(), nullptr);  // the region step makes one
  EXPECT_EQ(TriangleCount(*world.Tree()), 0u);
  EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u);
  if (c.logged) {
    EXPECT_TRUE(log.AnyStartsWith(u"ZyWorldData AddPlaced found bounds that are not finite"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoCollisionTest,
    ::testing::Values(NoCollisionCase{"no_mesh", false, false, true, false},
                      NoCollisionCase{"no_collision_flag", true, true, true, false},
                      NoCollisionCase{"bounds_not_finite", true, false, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

// Bounds no finite tree can hold keep the tree as it was (logged).
TEST(WorldPlacingTest, BoundsNoTreeCanHoldLeaveTheTree) {
  testing::CapturedLog log;
  ZyWorldData world;
  world.AddPlaced(PlacedSquareObject(1, u"a", {0, 0, 0}));
  const ZyOctTree* before = world.Tree();
  auto huge = PlacedSquareObject(2, u"huge", {0, 0, 0});
  huge->bounds = ZyBox({-3.4e38f, 0, 0}, {3.4e38f, 1, 1});
  world.AddPlaced(std::move(huge));
  EXPECT_EQ(world.Tree(), before);
  EXPECT_EQ(world.Count(), 2u);
  EXPECT_EQ(OwnerBelow(*world.Tree(), {0, 0, 0}), 1);
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{
                             u"ZyWorldData AddPlaced cannot grow the octree to hold the objects' "
                             u"bounds"});
}

}  // namespace
}  // namespace zy
