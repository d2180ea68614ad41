// The navigation graph record carried by the octree record: fields against
// hand-built bytes, the routing table's three entry widths with their
// stand-ins for -1, and the older layouts.
#include "scene/world/nav_graph_record.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scene/oct_record_bytes.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::NavGraphHead;
using testing::ReadRecord;
using testing::RecordBytes;
using testing::WrittenBytes;

// The shared fixture writes the settings in the order 3, 1.5, 20, 40, so each field is checked
// against its own position. The table holds nodes squared (2 × 2 = 4) one-byte entries. Writing
// the read record back must give the same bytes, so reading drops nothing.
TEST(NavGraphRecord, ReadsNodesLinksAndTableAndWritesThemBack) {
  const RecordBytes bytes = testing::TwoNodeNavGraph();
  NavGraphRecord graph;
  ASSERT_TRUE(ReadRecord(graph, bytes));
  EXPECT_EQ(graph.nextUid, 3);
  EXPECT_EQ(graph.linkDistance, 1.5f);
  EXPECT_EQ(graph.treeDepth, 20);
  EXPECT_EQ(graph.treeSize, 40);
  ASSERT_EQ(graph.nodes.size(), 2u);
  EXPECT_EQ(graph.nodes[1].uid, 1);
  EXPECT_EQ(graph.nodes[1].position.z, 6.0f);
  EXPECT_EQ(graph.nodes[1].name, u"B");
  ASSERT_EQ(graph.nodes[1].links.size(), 1u);
  EXPECT_EQ(graph.nodes[1].links[0].target, 0);
  EXPECT_EQ(graph.nodes[1].links[0].distance, 2.5f);
  EXPECT_TRUE(graph.hasTable);
  // The third entry is stored as byte 255 and reads as -1.
  EXPECT_EQ(graph.table, (std::vector<int32_t>{0, 1, -1, 1}));
  EXPECT_EQ(WrittenBytes(graph), bytes.Str());
}

// The width code follows the node count alone: 1 below 250 nodes, 2 from 250 through 31999, and 3
// from 32000. Each boundary is checked from both sides.
TEST(NavGraphRecord, EntryWidthFollowsTheNodeCount) {
  const std::vector<std::pair<size_t, int32_t>> cases = {
      {1, 1}, {249, 1}, {250, 2}, {31999, 2}, {32000, 3}};
  for (const auto& [nodes, code] : cases) {
    EXPECT_EQ(NavGraphRecord::EntryWidthCode(nodes), code) << nodes << " nodes";
  }
}

// 250 nodes take 2-byte entries: -1 is written as 65535 and read back.
TEST(NavGraphRecord, TwoByteTableRoundTrips) {
  // The fixtures only build the expected head bytes, so they must list the same nodes as
  // graph.nodes.
  std::vector<testing::NavNodeFixture> fixtures;
  NavGraphRecord graph;
  graph.nextUid = 3;
  graph.linkDistance = 1.5f;
  // treeDepth keeps its default here, while the expected head writes 20. The byte comparison
  // therefore holds only if the two agree.
  graph.treeSize = 40;
  for (int32_t i = 0; i < 250; ++i) {
    fixtures.push_back({i, {0, 0, 0}, u"N", {}});
    graph.nodes.push_back({i, {0, 0, 0}, u"N", {}});
  }
  graph.hasTable = true;
  // That is 250 × 250 = 62500 entries. 249 would fit in one byte, so the 2-byte width comes from
  // the node count and not from the values.
  graph.table.assign(250 * 250, 249);
  graph.table[1] = -1;
  // The first I32 marks the table as present and the second is the width code, 2.
  RecordBytes bytes = NavGraphHead(fixtures).I32(1).I32(2);
  for (size_t i = 0; i < graph.table.size(); ++i) {
    if (i == 1) {
      bytes.U8(0xFF).U8(0xFF);
    } else {
      // Each entry is written low byte first, so 249 becomes 249, 0.
      bytes.U8(249).U8(0);
    }
  }
  EXPECT_EQ(WrittenBytes(graph), bytes.Str());
  NavGraphRecord read;
  ASSERT_TRUE(ReadRecord(read, bytes));
  EXPECT_EQ(read.table, graph.table);
}

// code is written as the width code before the raw entry bytes, and value is what that single
// entry must read as.
struct NavEntryCase {
  std::string label;
  int32_t code;
  RecordBytes entry;
  int32_t value;
};

// Printing only the label keeps gtest's parameter output readable instead of dumping the
// RecordBytes.
void PrintTo(const NavEntryCase& c, std::ostream* os) { *os << c.label; }

class NavTableEntry : public ::testing::TestWithParam<NavEntryCase> {};

TEST_P(NavTableEntry, ReadsAsWritten) {
  const NavEntryCase& c = GetParam();
  // With one node the table is 1 × 1, so the appended bytes are exactly one entry.
  const RecordBytes bytes =
      NavGraphHead({{0, {0, 0, 0}, u"A", {}}}).I32(1).I32(c.code).Append(c.entry);
  NavGraphRecord graph;
  ASSERT_TRUE(ReadRecord(graph, bytes));
  EXPECT_EQ(graph.table, std::vector<int32_t>{c.value});
}

// short_300 shows the little-endian order: 0x2C, 0x01 is 0x012C = 300. int_70000 needs the 4-byte
// width because it exceeds 65535.
INSTANTIATE_TEST_SUITE_P(
    Table, NavTableEntry,
    ::testing::Values(NavEntryCase{"byte_none", 1, RecordBytes().U8(255), -1},
                      NavEntryCase{"byte_zero", 1, RecordBytes().U8(0), 0},
                      NavEntryCase{"short_none", 2, RecordBytes().U8(0xFF).U8(0xFF), -1},
                      NavEntryCase{"short_300", 2, RecordBytes().U8(0x2C).U8(0x01), 300},
                      NavEntryCase{"int_none", 3, RecordBytes().I32(-1), -1},
                      NavEntryCase{"int_70000", 3, RecordBytes().I32(70000), 70000}),
    [](const auto& info) { return info.param.label; });

// The trailing I32(0) leaves bytes to read, so the refusal comes from width code 4 itself and not
// from running out of input.
TEST(NavGraphRecord, UnknownEntryWidthIsRefused) {
  NavGraphRecord graph;
  EXPECT_FALSE(ReadRecord(graph, NavGraphHead({{0, {0, 0, 0}, u"A", {}}}).I32(1).I32(4).I32(0)));
}

// Version 1 graphs end after their nodes; version 1 nodes share the layout.
TEST(NavGraphRecord, VersionOneEndsAfterTheNodes) {
  // This version 1 head repeats the version 2 settings but has no table flag after the single
  // node, whose bytes also carry version 1.
  RecordBytes bytes = RecordBytes().I32(1).I32(3).F32(1.5f).I32(20).I32(40).I32(1);
  bytes.Append(testing::NavNodeBytes({4, {1, 2, 3}, u"Old", {{9, 1.0f}}}, 1));
  NavGraphRecord graph;
  // hasTable starts as true, so the final check shows that reading a version 1 graph clears it.
  graph.hasTable = true;
  ASSERT_TRUE(ReadRecord(graph, bytes));
  ASSERT_EQ(graph.nodes.size(), 1u);
  EXPECT_EQ(graph.nodes[0].name, u"Old");
  EXPECT_EQ(graph.nodes[0].links[0].target, 9);
  EXPECT_FALSE(graph.hasTable);
}

// With zero nodes only the present flag is written, with no width code after it, and writing it
// back reproduces exactly that.
TEST(NavGraphRecord, PresentTableOfNoNodesRoundTrips) {
  const RecordBytes bytes = NavGraphHead({}).I32(1);
  NavGraphRecord graph;
  ASSERT_TRUE(ReadRecord(graph, bytes));
  EXPECT_TRUE(graph.hasTable);
  EXPECT_EQ(WrittenBytes(graph), bytes.Str());
}

TEST(NavGraphRecord, UnknownVersionsAreRefused) {
  NavGraphRecord graph;
  // A head with version 3 is refused.
  EXPECT_FALSE(ReadRecord(graph, RecordBytes().I32(3).I32(0).F32(1).I32(20).I32(40).I32(0).I32(0)));
  // The graph here is version 2 and the trailing I32(0) is a table flag of absent. The refusal
  // must therefore come from the node's version 3.
  RecordBytes node_v3 = RecordBytes().I32(2).I32(0).F32(1).I32(20).I32(40).I32(1);
  node_v3.Append(testing::NavNodeBytes({0, {0, 0, 0}, u"A", {}}, 3)).I32(0);
  EXPECT_FALSE(ReadRecord(graph, node_v3));
}

// Two nodes need 2 × 2 = 4 entries. With 3, Serialize must report failure, and the lambda turns
// that into true.
TEST(NavGraphRecord, TableOfTheWrongSizeIsNotWritten) {
  NavGraphRecord graph;
  graph.nodes.resize(2);
  graph.hasTable = true;
  graph.table = {0, 1, 1};
  testing::WrittenBy([&graph](ZyFileIO& file) { return !graph.Serialize(file); });
}

}  // namespace
}  // namespace zy
