// Building the octree: where triangles and regions land, when leaves split,
// and the triangles the tree refuses or skips (not finite, bit-equal
// duplicates, heaps that no split would separate).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "scene/mesh/mesh.hpp"
#include "scene/world/oct_tree.hpp"
#include "scene_test_support.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// The leaf count, the triangles summed over all leaves, and the depth of the deepest node, with
// the root at depth 0.
struct OctShape {
  int leaves = 0;
  size_t triangles = 0;  // summed over the leaves
  int deepest = 0;
};

// Walks the tree depth first. Leaves add their triangles and stop; inner nodes recurse into each
// child at depth + 1. A triangle held by several leaves is counted once per leaf.
void OctMeasure(const OctNode& node, int depth, OctShape& shape) {
  shape.deepest = std::max(shape.deepest, depth);
  if (node.IsLeaf()) {
    ++shape.leaves;
    shape.triangles += node.triangles.size();
    return;
  }
  for (const OctNode& child : *node.children) OctMeasure(child, depth + 1, shape);
}

OctShape OctShapeOf(const ZyOctTree& tree) {
  OctShape shape;
  OctMeasure(tree.Root(), 0, shape);
  return shape;
}

// A small triangle at (x, y, z) in the xz plane.
bool OctAddSmall(ZyOctTree& tree, int32_t owner, float x, float y, float z, float size = 0.5f) {
  // At the default size of 0.5 the box spans half a unit in x and z and is flat in y. Triangles
  // placed 4.5 apart therefore never share a box.
  return tree.AddTriangle(owner, {x, y, z}, {x + size, y, z}, {x, y, z + size});
}

// A half size of 100 gives the box -100..100 and eight leaves of half 50. The leaf at (1, 1, 1) is
// the upper one, spanning 0..100.
TEST(OctTreeBuild, CreatedTreeIsACubeSplitOnce) {
  ZyOctTree tree(100);
  EXPECT_EQ(tree.Box().min.y, -100.0f);
  EXPECT_EQ(tree.Box().max.z, 100.0f);
  const OctShape shape = OctShapeOf(tree);
  EXPECT_EQ(shape.leaves, 8);
  EXPECT_EQ(shape.deepest, 1);
  const OctNode& upper = tree.LeafAt({1, 1, 1});
  EXPECT_EQ(upper.box.min.x, 0.0f);
  EXPECT_EQ(upper.half.x, 50.0f);
}

// Offsets above the half extent take the upper child; the centre itself
// and points outside fall to the nearest leaf.
TEST(OctTreeBuild, LeafAtTakesTheUpperHalfOnlyPastTheMiddle) {
  // The box is -10..10. The centre goes to the lower leaf and 0.001 past it to the upper one. At
  // (500, -500, 0), x lands in the upper half, y in the lower.
  ZyOctTree tree(10);
  EXPECT_EQ(tree.LeafAt({0, 0, 0}).box.min.x, -10.0f);
  EXPECT_EQ(tree.LeafAt({0.001f, 0, 0}).box.min.x, 0.0f);
  EXPECT_EQ(tree.LeafAt({500, -500, 0}).box.min.x, 0.0f);
  EXPECT_EQ(tree.LeafAt({500, -500, 0}).box.min.y, -10.0f);
}

// Offsets 1 + k × 4.5 put all 200 triangles in the (+,+,+) leaf, x up to 86.5 and z up to 41.5,
// and 200 fit without a split. The 201st at z = 46 splits that leaf into 8, so 7 + 8 = 15 leaves.
// No box reaches 50, so each triangle is held once: 201.
TEST(OctTreeBuild, LeafSplitsAtTwoHundredAndOneTriangles) {
  ZyOctTree tree(100);
  for (int i = 0; i < 200; ++i) OctAddSmall(tree, i, 1 + (i % 20) * 4.5f, 1, 1 + (i / 20) * 4.5f);
  EXPECT_EQ(tree.LeafAt({1, 1, 1}).triangles.size(), 200u);
  EXPECT_EQ(OctShapeOf(tree).leaves, 8);
  OctAddSmall(tree, 200, 1 + 0 * 4.5f, 1, 1 + 10 * 4.5f);
  const OctShape shape = OctShapeOf(tree);
  EXPECT_EQ(shape.leaves, 15);
  EXPECT_EQ(shape.triangles, 201u);
  EXPECT_EQ(tree.LeafAt({1, 1, 1}).box.max.x, 50.0f);
}

// The leaves here are 5 wide. They keep 250 triangles, more than the 200 that split a leaf in the
// test above, and the tree stays at 8 leaves.
TEST(OctTreeBuild, LeafFiveWideNeverSplits) {
  ZyOctTree tree(5);
  for (int i = 0; i < 250; ++i)
    OctAddSmall(tree, i, 0.01f * float(i % 16), 1, 0.01f * float(i / 16));
  EXPECT_EQ(tree.LeafAt({1, 1, 1}).triangles.size(), 250u);
  EXPECT_EQ(OctShapeOf(tree).leaves, 8);
}

TEST(OctTreeBuild, TriangleGoesToEveryLeafItsBoxTouches) {
  ZyOctTree tree(10);
  // The box spans x and z from -1 to 1 at y = 0, touching all three split planes, so it lands in
  // all 8 leaves.
  tree.AddTriangle(1, {-1, 0, -1}, {1, 0, -1}, {-1, 0, 1});  // y = 0 is a boundary too
  EXPECT_EQ(OctShapeOf(tree).triangles, 8u);
  // This box lies wholly in the upper octant, so only that leaf gains a second triangle.
  tree.AddTriangle(2, {1, 1, 1}, {2, 1, 1}, {1, 1, 2});
  EXPECT_EQ(tree.LeafAt({5, 5, 5}).triangles.size(), 2u);
  EXPECT_EQ(tree.LeafAt({-5, -5, -5}).triangles.size(), 1u);
}

// Duplicates are matched on corner bits regardless of owner. The same corners under another owner
// are skipped, while a corner one ulp away is kept.
TEST(OctTreeBuild, BitEqualDuplicatesAreSkipped) {
  const float next_after_one = std::nextafter(1.0f, 2.0f);
  const struct {
    std::string label;
    Point3 first;
    size_t held;
  } cases[] = {{"same_corners_other_owner", {1, 1, 1}, 1},
               {"one_ulp_apart", {next_after_one, 1, 1}, 2}};
  for (const auto& c : cases) {
    ZyOctTree tree(10);
    tree.AddTriangle(1, {1, 1, 1}, {2, 1, 1}, {1, 1, 2});
    tree.AddTriangle(2, c.first, {2, 1, 1}, {1, 1, 2});
    EXPECT_EQ(tree.LeafAt({1, 1, 1}).triangles.size(), c.held) << c.label;
  }
  // 0 and -0.0 compare equal as floats but differ in bits, so both triangles are kept.
  ZyOctTree signed_zero(10);
  signed_zero.AddTriangle(1, {0.5f, 0, 0.5f}, {2, 1, 1}, {1, 1, 2});
  signed_zero.AddTriangle(1, {0.5f, -0.0f, 0.5f}, {2, 1, 1}, {1, 1, 2});
  EXPECT_EQ(signed_zero.LeafAt({1, 1, 1}).triangles.size(), 2u);
}

// A NaN or an infinity in any single coordinate is enough. Each case must return false, log
// exactly one line naming owner 9, and add nothing.
TEST(OctTreeBuild, TriangleThatIsNotFiniteIsLoggedOnceAndNotAdded) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (const Point3 bad : {Point3{kNaN, 1, 1}, Point3{1, kInf, 1}, Point3{1, 1, -kInf}}) {
    testing::CapturedLog log;
    ZyOctTree tree(10);
    EXPECT_FALSE(tree.AddTriangle(9, bad, {2, 1, 1}, {1, 1, 2}));
    EXPECT_EQ(log.Lines(),
              std::vector<std::u16string>{
                  u"ZyOctTree AddTriangle refused a triangle that is not finite, owner 9"});
    EXPECT_EQ(OctShapeOf(tree).triangles, 0u);
  }
}

// Large triangles over the whole tree: each of the eight leaves gets all of
// them, so would every child; splitting them would only copy them down.
TEST(OctTreeBuild, HeapOverTheWholeLeafIsNotSplit) {
  // Each box spans -500..500, so it covers every leaf. The wobble keeps the triangles from being
  // bit-equal duplicates, so none are skipped.
  ZyOctTree tree(100);
  for (int i = 0; i < 300; ++i) {
    const float wobble = 0.001f * float(i);
    tree.AddTriangle(i, {-500 + wobble, -500, -500}, {500, 500, 500}, {500, -500, 500});
  }
  const OctShape shape = OctShapeOf(tree);
  EXPECT_EQ(shape.leaves, 8);
  // Every triangle lands in all 8 leaves: 8 × 300 = 2400, with no split despite passing 200 per
  // leaf.
  EXPECT_EQ(shape.triangles, 8u * 300u);
}

// A tree read with a minimum node size of 0 (its box ends at 0) keeps
// splitting around a fan of triangles whose boxes start just below its
// upper corner: the leaf around that corner always gets them all, its
// lower children none, so only the depth cap stops it.
TEST(OctTreeBuild, SplittingStopsAtTheDepthCap) {
  // The hand-built record has a box of -20..0 and a minimum node size of 0. Its root is a single
  // leaf (kind 1) with half 10, no objects and no triangles.
  testing::RecordBytes bytes;
  bytes.I32(2).Append(testing::BoxRecord({-20, -20, -20}, {0, 0, 0}));
  bytes.I32(200).F32(0.0f).F32(0.5f).I32(0);
  bytes.I32(1).Append(testing::BoxRecord({-20, -20, -20}, {0, 0, 0})).Floats({10, 10, 10});
  bytes.I32(0).I32(0).U8(0).U8(0);
  ZyOctTree tree;
  ASSERT_TRUE(testing::ReadRecord(tree, bytes));
  // The corner sits just inside the upper corner of the box. Each triangle's box starts there and
  // rises 0.01 to 2.01, so every split hands all 201 to the child around the corner.
  const Point3 corner = {-1e-30f, -1e-30f, -1e-30f};
  for (int i = 0; i < 201; ++i) {
    const float rise = 0.01f * float(i + 1);
    tree.AddTriangle(i, corner, {1, rise, corner.z}, {corner.x, rise, 1});
  }
  EXPECT_EQ(OctShapeOf(tree).deepest, kOctMaxDepth);
  EXPECT_EQ(tree.LeafAt(corner).triangles.size(), 201u);
}

TEST(OctTreeBuild, RegionPlacementIncludesBoundaries) {
  ZyOctTree tree(10);
  // The region's x range ends exactly on the plane x = 0, so the upper-x leaf takes it too. Its y
  // maximum of -1 keeps it out of the upper-y leaves.
  tree.PlaceRegion(ZyBox({-4, -4, -4}, {0, -1, -1}), 5);  // touches x = 0 only
  EXPECT_EQ(tree.ObjectsAt({-5, -5, -5}), std::vector<int32_t>{5});
  EXPECT_EQ(tree.ObjectsAt({5, -5, -5}), std::vector<int32_t>{5});
  EXPECT_TRUE(tree.ObjectsAt({5, 5, -5}).empty());
  // Placing the same object and region again adds no second entry.
  tree.PlaceRegion(ZyBox({-4, -4, -4}, {0, -1, -1}), 5);
  EXPECT_EQ(tree.ObjectsAt({5, -5, -5}).size(), 1u);
}

// A NaN in the region's box is refused with a log line naming object 8, and no leaf gains the
// object.
TEST(OctTreeBuild, RegionThatIsNotFiniteIsRefused) {
  testing::CapturedLog log;
  ZyOctTree tree(10);
  EXPECT_FALSE(
      tree.PlaceRegion(ZyBox({-1, -1, -1}, {std::numeric_limits<float>::quiet_NaN(), 1, 1}), 8));
  EXPECT_TRUE(log.Contains(u"ZyOctTree PlaceRegion refused a region that is not finite, object 8"));
  EXPECT_TRUE(tree.ObjectsAt({-5, -5, -5}).empty());
}

// A split hands the listed objects on by their regions when the tree can
// look them up (a region gone drops the object), else to every new leaf.
TEST(OctTreeBuild, SplitPlacesTheListedRegionsInTheNewLeaves) {
  // The same 201 triangles force the split of the (+,+,+) leaf in both passes. With the lookup,
  // object 2 has no region and is dropped, and object 1 goes only to the new leaf its box touches.
  // Without the lookup, both objects go to every new leaf.
  for (const bool with_lookup : {true, false}) {
    ZyOctTree tree(100);
    if (with_lookup) {
      tree.SetRegionLookup([](int32_t id) -> std::optional<ZyBox> {
        if (id == 1) return ZyBox({1, 1, 1}, {2, 2, 2});
        return std::nullopt;
      });
    }
    tree.PlaceRegion(ZyBox({1, 1, 1}, {2, 2, 2}), 1);
    tree.PlaceRegion(ZyBox({1, 1, 1}, {2, 2, 2}), 2);
    for (int i = 0; i < 201; ++i) OctAddSmall(tree, i, 1 + (i % 20) * 4.5f, 1, 1 + (i / 20) * 4.5f);
    ASSERT_EQ(OctShapeOf(tree).leaves, 15);
    const std::vector<int32_t> near = tree.ObjectsAt({1, 1, 1});
    const std::vector<int32_t> far = tree.ObjectsAt({90, 90, 90});
    if (with_lookup) {
      EXPECT_EQ(near, std::vector<int32_t>{1});
      EXPECT_TRUE(far.empty());
    } else {
      EXPECT_EQ(near, (std::vector<int32_t>{1, 2}));
      EXPECT_EQ(far, (std::vector<int32_t>{1, 2}));
    }
  }
}

// A quad of two triangles, positions first in a stride of eight floats.
std::unique_ptr<CZyMesh> OctQuadMesh(int32_t index_type, std::vector<uint32_t> indices) {
  // Four vertices of eight floats each. Only the first three, the position, are placed by corner.
  auto owned = std::make_unique<CZyMesh>();
  CZyMesh& mesh = *owned;
  mesh.format = std::make_unique<CZyVertex>();
  mesh.vertexCount = 4;
  const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  for (const auto& c : corners)
    mesh.vertices.insert(mesh.vertices.end(), {c[0], c[1], c[2], 0, 1, 0, 0, 0});
  mesh.indices.type = index_type;
  // 16-bit indices are narrowed from the 32-bit list, which the 32-bit branch moves in as it
  // stands.
  if (index_type == kIndexType16) {
    mesh.indices.indices16.assign(indices.begin(), indices.end());
  } else {
    mesh.indices.indices32 = std::move(indices);
  }
  return owned;
}

TEST(OctTreeBuild, MeshTrianglesAreAddedInWorldSpace) {
  // The world matrix only translates by (3, 2, 3). The second triangle's last index, 3, is (1, 0,
  // 1) and becomes (4, 2, 4).
  Matrix4 world = kIdentityMatrix4;
  SetMatrixPosition(world, {3, 2, 3});
  for (const int32_t type : {kIndexType16, kIndexType32}) {
    ZyOctTree tree(10);
    const auto mesh = OctQuadMesh(type, {0, 1, 2, 2, 1, 3});
    EXPECT_EQ(tree.AddMeshTriangles(*mesh, world, 11), 2) << type;
    const std::vector<OctTriangle>& held = tree.LeafAt({3, 2, 3}).triangles;
    ASSERT_EQ(held.size(), 2u) << type;
    EXPECT_EQ(held[1].owner, 11);
    EXPECT_EQ(held[1].vertex[2].x, 4.0f);
    EXPECT_EQ(held[1].vertex[2].y, 2.0f);
    EXPECT_EQ(held[1].vertex[2].z, 4.0f);
  }
}

TEST(OctTreeBuild, MeshTrianglesPastTheVerticesAreSkippedWithOneLine) {
  testing::CapturedLog log;
  ZyOctTree tree(10);
  // Only (0, 1, 2) is added. Indices 9 and 4 run past the four vertices, and (2, 1, 3) reaches the
  // NaN in vertex 3's y.
  auto mesh = OctQuadMesh(kIndexType32, {0, 1, 2, 0, 1, 9, 2, 1, 4, 2, 1, 3});
  mesh->vertices[8 * 3 + 1] = std::numeric_limits<float>::quiet_NaN();  // vertex 3
  EXPECT_EQ(tree.AddMeshTriangles(*mesh, kIdentityMatrix4, 4), 1);
  // The three skipped triangles, including the non-finite one, produce a single summary line and
  // no per-triangle line.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.AnyStartsWith(u"ZyOctTree AddMeshTriangles skipped"));
}

// After the split there are 15 leaves. The map shows each leaf is visited exactly once, and their
// triangles sum to 201.
TEST(OctTreeBuild, VisitLeavesSeesEveryLeafOnce) {
  ZyOctTree tree(100);
  for (int i = 0; i < 201; ++i) OctAddSmall(tree, i, 1 + (i % 20) * 4.5f, 1, 1 + (i / 20) * 4.5f);
  std::map<const OctNode*, int> seen;
  size_t triangles = 0;
  tree.VisitLeaves([&](const OctNode& leaf) {
    ++seen[&leaf];
    triangles += leaf.triangles.size();
    EXPECT_TRUE(leaf.IsLeaf());
  });
  EXPECT_EQ(seen.size(), 15u);
  EXPECT_EQ(triangles, 201u);
}

// There are two graph slots. The active graph is slot 1 while it is filled and falls back to slot
// 0 once TakeGraph empties it.
TEST(OctTreeBuild, GraphSlotsTheSecondStandsInForTheFirst) {
  ZyOctTree tree;
  EXPECT_EQ(tree.ActiveGraph(), nullptr);
  tree.SetGraph(0, std::make_unique<NavGraphRecord>());
  EXPECT_EQ(tree.ActiveGraph(), tree.Graph(0));
  tree.SetGraph(1, std::make_unique<NavGraphRecord>());
  EXPECT_EQ(tree.ActiveGraph(), tree.Graph(1));
  std::unique_ptr<NavGraphRecord> taken = tree.TakeGraph(1);
  EXPECT_NE(taken, nullptr);
  EXPECT_EQ(tree.ActiveGraph(), tree.Graph(0));
}

// A half size of -3 is replaced by kDefaultHalfSize, with one log line.
TEST(OctTreeBuild, HalfSizeThatIsNotPositiveGivesTheDefault) {
  testing::CapturedLog log;
  ZyOctTree tree(-3);
  EXPECT_EQ(tree.Box().max.x, ZyOctTree::kDefaultHalfSize);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace zy
