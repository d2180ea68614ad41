// The octree record against bytes built by hand: what the engine writes for
// a tree it built, what it reads back, and the damaged records it refuses
// (cut short, nested too deep, counts beyond the bytes, boxes without room).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "scene/oct_record_bytes.hpp"
#include "scene/world/oct_tree.hpp"
#include "scene_test_support.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::OctLeafFixture;
using testing::ReadRecord;
using testing::RecordBytes;
using testing::WrittenBytes;

// The three vertices (1,1,1), (2,1,1) and (1,1,2) of the one sample triangle, shared by the
// hand-built bytes and the AddTriangle call in BuiltTreeWritesTheHandBuiltBytes.
constexpr std::array<float, 9> kRecordCorners = {1, 1, 1, 2, 1, 1, 1, 1, 2};

// A tree of half size 10: one triangle and one region in child [1][1][1],
// no first graph, the two-node graph second.
RecordBytes OctSampleTreeBytes() {
  std::array<OctLeafFixture, 8> leaves;
  // Only the eighth child gets content: one triangle with owner 7 and object id 42, the same
  // values the built-tree test passes to AddTriangle and PlaceRegion.
  leaves[7] = {{{7, kRecordCorners}}, {42}};
  // After the split root comes one flag byte per graph slot: 0 leaves slot 0 empty, 1 says a graph
  // record follows for slot 1.
  return testing::OctTreeHead(10)
      .Append(testing::OctSplitRootRecord(10, leaves))
      .U8(0)
      .U8(1)
      .Append(testing::TwoNodeNavGraph());
}

// The graph must equal TwoNodeNavGraph field for field, because BuiltTreeWritesTheHandBuiltBytes
// compares the writer's output with those bytes.
std::unique_ptr<NavGraphRecord> OctSampleGraph() {
  auto graph = std::make_unique<NavGraphRecord>();
  graph->nextUid = 3;
  graph->linkDistance = 1.5f;
  graph->treeDepth = 20;
  graph->treeSize = 40;
  graph->nodes = {{0, {1, 2, 3}, u"A", {{1, 2.5f}}}, {1, {4, 5, 6}, u"B", {{0, 2.5f}}}};
  graph->hasTable = true;
  graph->table = {0, 1, -1, 1};
  return graph;
}

int OctLeafCount(const ZyOctTree& tree) {
  int count = 0;
  // Counts leaves by visiting them, since the tests check how many leaves a read left in place.
  tree.VisitLeaves([&count](const OctNode&) { ++count; });
  return count;
}

TEST(OctTreeRecord, BuiltTreeWritesTheHandBuiltBytes) {
  ZyOctTree tree(10);
  ASSERT_TRUE(tree.AddTriangle(7, {1, 1, 1}, {2, 1, 1}, {1, 1, 2}));
  // The box (2,2,2)..(3,3,3) lies in the same positive child as the triangle, so both end up in
  // the one filled leaf.
  ASSERT_TRUE(tree.PlaceRegion(ZyBox({2, 2, 2}, {3, 3, 3}), 42));
  tree.SetGraph(1, OctSampleGraph());
  EXPECT_EQ(WrittenBytes(tree), OctSampleTreeBytes().Str());
}

TEST(OctTreeRecord, ReadsTheHandBuiltBytesAndWritesThemBack) {
  const RecordBytes bytes = OctSampleTreeBytes();
  // The tree starts at half size 1, so the box reaching 10 shows the read replaced it.
  ZyOctTree tree(1);
  ASSERT_TRUE(ReadRecord(tree, bytes));
  EXPECT_EQ(tree.Box().max.x, 10.0f);
  // 200, 5, 0.5 and 0 are the values OctTreeHead writes after the box; OctTreeBoxRefused writes
  // the same four by hand.
  EXPECT_EQ(tree.LeafLimit(), 200);
  EXPECT_EQ(tree.MinimumNodeSize(), 5.0f);
  EXPECT_EQ(tree.MarchStep(), 0.5f);
  EXPECT_EQ(tree.Reserved(), 0);
  const OctNode& leaf = tree.LeafAt({5, 5, 5});
  ASSERT_EQ(leaf.triangles.size(), 1u);
  EXPECT_EQ(leaf.triangles[0].owner, 7);
  EXPECT_EQ(leaf.triangles[0].vertex[2].z, 2.0f);
  EXPECT_EQ(leaf.objects, std::vector<int32_t>{42});
  // A capacity of exactly one shows the read reserved by the stored count and did not grow the
  // vector step by step.
  EXPECT_EQ(leaf.triangles.capacity(), 1u);
  EXPECT_EQ(tree.Graph(0), nullptr);
  ASSERT_NE(tree.Graph(1), nullptr);
  EXPECT_EQ(tree.ActiveGraph(), tree.Graph(1));
  EXPECT_EQ(tree.Graph(1)->table, (std::vector<int32_t>{0, 1, -1, 1}));
  // Writing the tree that was read must give the same bytes back, byte for byte.
  EXPECT_EQ(WrittenBytes(tree), bytes.Str());
}

TEST(OctTreeRecord, VersionOneHasNoGraphs) {
  // Version 1 ends after the nodes: no graph flag bytes follow the split root.
  const RecordBytes bytes =
      testing::OctTreeHead(10, 5.0f, 1).Append(testing::OctSplitRootRecord(10));
  ZyOctTree tree;
  // A graph set before the read must be gone afterwards, because a version 1 read leaves every
  // graph slot empty.
  tree.SetGraph(0, std::make_unique<NavGraphRecord>());
  ASSERT_TRUE(ReadRecord(tree, bytes));
  EXPECT_EQ(tree.Graph(0), nullptr);
  EXPECT_EQ(OctLeafCount(tree), 8);
}

TEST(OctTreeRecord, EveryCutFailsAndLeavesTheTreeAsItWas) {
  const RecordBytes bytes = OctSampleTreeBytes();
  // Tries every proper prefix, from 0 bytes up to one byte short.
  for (size_t length = 0; length < bytes.Size(); ++length) {
    // Each pass starts from a tree that differs from the record (half size 3, one triangle), so
    // the checks below can see whether a failed read changed anything.
    ZyOctTree tree(3);
    tree.AddTriangle(1, {1, 1, 1}, {2, 1, 1}, {1, 1, 2});
    ASSERT_FALSE(ReadRecord(tree, bytes, length)) << "cut at " << length;
    EXPECT_EQ(tree.Box().max.x, 3.0f) << "cut at " << length;
    EXPECT_EQ(tree.LeafAt({1, 1, 1}).triangles.size(), 1u) << "cut at " << length;
    EXPECT_EQ(tree.Graph(1), nullptr) << "cut at " << length;
  }
}

// A chain of `branches` branch records, each with seven leaf siblings after
// the branch it continues with; the chain ends in a leaf.
RecordBytes OctChainRecord(int branches) {
  // Given 2 branches: heads of size 20 and 10, the ending leaf of size 5, then seven leaves of
  // size 5 and seven leaves of size 10. Every node sits at the same corner, and the read still
  // accepts it.
  RecordBytes b = testing::OctTreeHead(10);
  float size = 20.0f;
  for (int depth = 0; depth < branches; ++depth) {
    b.Append(testing::OctNodeHead(0, {-10, -10, -10}, size));
    // Each branch level halves the edge, starting from 20, the full edge of the half-size-10 box.
    size /= 2.0f;
  }
  b.Append(testing::OctLeafRecord({-10, -10, -10}, size));
  // Siblings are closed from the deepest level outward, each level's seven at the size of that
  // level's children, before the size doubles back.
  for (int depth = branches; depth > 0; --depth) {
    for (int sibling = 1; sibling < 8; ++sibling) {
      b.Append(testing::OctLeafRecord({-10, -10, -10}, size));
    }
    size *= 2.0f;
  }
  // The two zero bytes leave both graph slots empty.
  return b.U8(0).U8(0);
}

TEST(OctTreeRecord, NodesNestedDeeperThanTheCapAreRefused) {
  ZyOctTree deepest;
  // Exactly kOctMaxDepth nested branches is still accepted; only one more is refused.
  EXPECT_TRUE(ReadRecord(deepest, OctChainRecord(kOctMaxDepth)));
  testing::CapturedLog log;
  ZyOctTree too_deep;
  EXPECT_FALSE(ReadRecord(too_deep, OctChainRecord(kOctMaxDepth + 1)));
  EXPECT_TRUE(log.Contains(u"ZyOctTree read refused nodes nested deeper than 32"));
  // A default-built tree holds eight leaves, and the refused read keeps all of them.
  EXPECT_EQ(OctLeafCount(too_deep), 8);
}

struct OctBoxCase {
  std::string label;
  std::array<float, 3> min;
  std::array<float, 3> max;
};

void PrintTo(const OctBoxCase& c, std::ostream* os) { *os << c.label; }

class OctTreeBoxRefused : public ::testing::TestWithParam<OctBoxCase> {};

TEST_P(OctTreeBoxRefused, WithOneLogLine) {
  const OctBoxCase& c = GetParam();
  RecordBytes bytes;
  // The header is written by hand so the box can be any pair of corners; the rest are the values
  // OctTreeHead writes, and a valid split root with no graphs follows, so only the box can cause
  // the refusal.
  bytes.I32(2).Append(testing::BoxRecord(c.min, c.max)).I32(200).F32(5).F32(0.5f).I32(0);
  bytes.Append(testing::OctSplitRootRecord(10)).U8(0).U8(0);
  testing::CapturedLog log;
  ZyOctTree tree;
  EXPECT_FALSE(ReadRecord(tree, bytes));
  // Exactly one line, so the box check fails the read before anything else is logged.
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{
                             u"ZyOctTree read refused a tree box that is empty or not finite"});
}

constexpr float kOctInf = std::numeric_limits<float>::infinity();
constexpr float kOctNaN = std::numeric_limits<float>::quiet_NaN();

// Minimum above maximum on x, zero height on y, a NaN corner and an infinite corner; the generator
// names each test after its label.
INSTANTIATE_TEST_SUITE_P(Table, OctTreeBoxRefused,
                         ::testing::Values(OctBoxCase{"inverted", {10, -10, -10}, {-10, 10, 10}},
                                           OctBoxCase{"flat", {-10, 0, -10}, {10, 0, 10}},
                                           OctBoxCase{"nan", {-10, -10, kOctNaN}, {10, 10, 10}},
                                           OctBoxCase{
                                               "infinite", {-kOctInf, -10, -10}, {10, 10, 10}}),
                         [](const auto& info) { return info.param.label; });

// Counts that promise more than the record holds fail without allocating
// for them (a billion triangles would be 40 GB).
struct OctCountCase {
  std::string label;
  RecordBytes bytes;
};

void PrintTo(const OctCountCase& c, std::ostream* os) { *os << c.label; }

class OctCountBeyondBytes : public ::testing::TestWithParam<OctCountCase> {};

TEST_P(OctCountBeyondBytes, FailsTheRead) {
  ZyOctTree tree;
  EXPECT_FALSE(ReadRecord(tree, GetParam().bytes));
}

RecordBytes OctTreeWithLeafCounts(int32_t objects, int32_t triangles) {
  RecordBytes b = testing::OctTreeHead(10);
  // A single root leaf (node flag 1) whose object and triangle counts come from the case.
  b.Append(testing::OctNodeHead(1, {-10, -10, -10}, 20)).I32(objects).I32(triangles);
  // Only one triangle follows (owner 5 and nine coordinates) and no object ids, so any count above
  // that runs past the end of the bytes.
  return b.I32(5).Floats({0, 0, 0, 1, 0, 0, 0, 0, 1}).U8(0).U8(0);
}

RecordBytes OctTreeWithGraph(const RecordBytes& graph) {
  // The graph under test fills slot 0; the final zero leaves slot 1 empty.
  return testing::OctTreeHead(10).Append(testing::OctSplitRootRecord(10)).U8(1).Append(graph).U8(0);
}

// One node whose link count is `links`, and no links after it.
RecordBytes OctGraphWithLinkCount(int32_t links) {
  RecordBytes b = RecordBytes().I32(2).I32(0).F32(1).I32(20).I32(40).I32(1);
  // Nothing follows the link count, so any positive count claims links the bytes lack.
  return b.I32(2).I32(0).Floats({0, 0, 0}).Text(u"A").I32(links);
}

// Each case states a count far larger than the bytes that follow, or a negative one; the read must
// fail rather than reserve for it.
INSTANTIATE_TEST_SUITE_P(
    Table, OctCountBeyondBytes,
    ::testing::Values(
        OctCountCase{"triangles", OctTreeWithLeafCounts(0, 1000000000)},
        OctCountCase{"objects", OctTreeWithLeafCounts(1000000000, 1)},
        OctCountCase{"negative_triangles", OctTreeWithLeafCounts(0, -1)},
        OctCountCase{
            "graph_nodes",
            OctTreeWithGraph(RecordBytes().I32(2).I32(0).F32(1).I32(20).I32(40).I32(100000000))},
        OctCountCase{"links", OctTreeWithGraph(OctGraphWithLinkCount(100000000))},
        OctCountCase{
            "table",
            OctTreeWithGraph(
                testing::NavGraphHead(testing::TwoLinkedNavNodes()).I32(1).I32(3).I32(0))}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace zy
