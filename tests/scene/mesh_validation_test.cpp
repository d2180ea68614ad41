// Meshes that would make a reader or a draw leave their arrays are refused
// as they are read, with a log line naming the problem and the value; counts
// past the end of the data are refused before anything is allocated.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/text.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/mesh/mesh_check.hpp"
#include "scene/mesh_bytes.hpp"
#include "scene_test_support.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::MeshFixture;
using testing::ReadRecord;

// The damage function edits the triangle fixture before it is encoded.
struct RefusalCase {
  std::string label;
  std::function<void(MeshFixture&)> damage;
  std::u16string expectedLine;  // empty: refused without a line (a bounds failure)
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

// Joins the captured lines into one UTF-8 string for the failure message.
std::string Joined(const std::vector<std::u16string>& lines) {
  std::string text;
  for (const auto& line : lines) text += Utf16ToUtf8(line) + "\n";
  return text;
}

class MeshRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Every case must fail the read; the log captures only what happens after the fixture is damaged.
TEST_P(MeshRefusals, AreLoggedAndNotRead) {
  const RefusalCase& c = GetParam();
  MeshFixture m = testing::TriangleMesh();
  c.damage(m);
  testing::CapturedLog log;
  CZyMesh mesh;
  EXPECT_FALSE(ReadRecord(mesh, testing::MeshRecordV4(m)));
  if (c.expectedLine.empty()) {
    EXPECT_TRUE(log.Lines().empty());
  } else {
    EXPECT_TRUE(log.Contains(c.expectedLine)) << Joined(log.Lines());
  }
}

// Each case starts from the triangle: 3 vertices of 10 floats (40 bytes), indices 0, 1 and 2, and
// slots on sets 0 and 1. The value logged after the colon is the one at fault.
INSTANTIATE_TEST_SUITE_P(
    Table, MeshRefusals,
    ::testing::Values(
        RefusalCase{"index past the vertices", [](MeshFixture& m) { m.indices = {0, 1, 3}; },
                    u"CZyMesh read refused a mesh, index beyond the vertex count:3"},
        RefusalCase{"indices without vertices",
                    [](MeshFixture& m) {
                      // With no vertices, even index 2 is past the count, and 2 is the value that
                      // is logged.
                      m.vertexCount = 0;
                      m.floatCount = 0;
                      m.vertices.clear();
                    },
                    u"CZyMesh read refused a mesh, index beyond the vertex count:2"},
        RefusalCase{"float count not vertices times stride",
                    [](MeshFixture& m) {
                      // 20 floats is not 3 vertices times 10, and the float count of 20 is logged.
                      m.floatCount = 20;
                      m.vertices.resize(20);
                    },
                    u"CZyMesh read refused a mesh, float count is not vertex count times "
                    u"stride:20"},
        RefusalCase{"vertex count larger than the floats",
                    [](MeshFixture& m) { m.vertexCount = 4; },
                    u"CZyMesh read refused a mesh, float count is not vertex count times "
                    u"stride:30"},
        RefusalCase{"stride not the format's", [](MeshFixture& m) { m.strideBytes = 32; },
                    u"CZyMesh read refused a mesh, stride does not match the vertex format:32"},
        RefusalCase{"format flag above 1", [](MeshFixture& m) { m.format.colour = 2; },
                    u"CZyMesh read refused a mesh, vertex format flag not 0 or 1:2"},
        RefusalCase{"slot on a missing coordinate set",
                    [](MeshFixture& m) {
                      // One set makes the stride 3 + 3 + 2 = 8 floats, so 32 bytes and 24 floats
                      // for 3 vertices; only the default material's slot 1, on set 1, is then
                      // wrong.
                      m.format.sets = 1;
                      m.strideBytes = 32;
                      m.floatCount = 24;
                      m.vertices.resize(24);
                    },
                    u"CZyMesh read refused a mesh, texture slot names a missing coordinate "
                    u"set:1"},
        RefusalCase{"negative vertex count",
                    [](MeshFixture& m) {
                      // Everything else is emptied so that the negative vertex count is the only
                      // problem.
                      m.vertexCount = -1;
                      m.floatCount = 0;
                      m.vertices.clear();
                      m.indices.clear();
                    },
                    u"CZyMesh read refused a mesh, negative vertex count:-1"},
        RefusalCase{"unknown index type", [](MeshFixture& m) { m.indexType = 5121; }, u""},
        RefusalCase{"float count past the data",
                    [](MeshFixture& m) { m.floatCount = 0x3FFFFFFF; }, u""},
        RefusalCase{"negative float count", [](MeshFixture& m) { m.floatCount = -30; }, u""}));

// The offset is the 4-byte version plus the format record; the fourth byte of the index count
// there is overwritten with 0x40, and the read must fail with the index list left empty.
TEST(MeshRefusals, OldIndexCountsPastTheDataAreRefused) {
  MeshFixture m = testing::TriangleMesh();
  testing::RecordBytes bytes = testing::MeshRecordOld(1, m);
  // The index count sits after the version and the format record.
  std::string raw = bytes.Str();
  const size_t at = 4 + testing::FormatRecord(m.format).Size();
  raw[at + 3] = 0x40;
  testing::RecordBytes damaged;
  // Copies the edited string back, byte by byte, into a RecordBytes.
  for (char c : raw) damaged.U8(static_cast<uint8_t>(c));
  CZyMesh mesh;
  EXPECT_FALSE(ReadRecord(mesh, damaged));
  EXPECT_EQ(mesh.indices.Count(), 0);
}

TEST(MeshRefusals, SlotsAfterTheFirstWithoutASetAreNotDrawnAndNotChecked) {
  MeshFixture m = testing::TriangleMesh();
  // The slot with set -1 stops the checking, so slot 2's set 9, beyond the triangle's two sets,
  // does not refuse the mesh.
  m.material = testing::MaterialRecord(testing::SixteenSlots({{8448, 0, u"A"}, {8448, -1, u""},
                                                              {8448, 9, u"Unused"}}));
  CZyMesh mesh;
  EXPECT_TRUE(ReadRecord(mesh, testing::MeshRecordV4(m)));
}

// A refused sub-mesh refuses its parent: the record cannot be trusted past it.
TEST(MeshRefusals, ABadSubMeshRefusesTheMesh) {
  MeshFixture bad = testing::TriangleMesh();
  // Index 9 is past the sub-mesh's 3 vertices, while the parent's own fields are sound.
  bad.indices = {0, 1, 9};
  MeshFixture m = testing::TriangleMesh();
  m.subMeshes = {testing::MeshRecordV4(bad)};
  testing::CapturedLog log;
  CZyMesh mesh;
  EXPECT_FALSE(ReadRecord(mesh, testing::MeshRecordV4(m)));
  EXPECT_TRUE(log.Contains(u"CZyMesh read refused a mesh, index beyond the vertex count:9"));
}

// Builds a triangle mesh with `levels` triangle sub-meshes below it, each nested inside the one
// before.
testing::RecordBytes NestedMesh(int levels) {
  MeshFixture m = testing::TriangleMesh();
  if (levels > 0) m.subMeshes = {NestedMesh(levels - 1)};
  return testing::MeshRecordV4(m);
}

TEST(MeshRefusals, SubMeshesNestMoreThanEightDeepAreRefused) {
  CZyMesh eight;
  // Eight levels below the top are read, but a ninth level is refused and logged.
  EXPECT_TRUE(ReadRecord(eight, NestedMesh(8)));
  testing::CapturedLog log;
  CZyMesh nine;
  EXPECT_FALSE(ReadRecord(nine, NestedMesh(9)));
  EXPECT_TRUE(log.Contains(u"CZyMesh read refused sub-meshes nested deeper than 8"));
}

TEST(MeshCheck, FindsProblemsOfMeshesBuiltInMemory) {
  CZyMesh mesh;
  EXPECT_TRUE(FindMeshProblem(mesh));  // no format
  mesh.format = std::make_unique<CZyVertex>();
  // With a default format, 32 bytes, 2 vertices and 16 floats pass the check; the 32-bit indices
  // are set directly and stay within the vertex count.
  mesh.strideBytes = 32;
  mesh.vertexCount = 2;
  mesh.floatCount = 16;
  mesh.vertices.assign(16, 0.0f);
  mesh.indices.type = kIndexType32;
  mesh.indices.indices32 = {0, 1, 1};
  EXPECT_FALSE(FindMeshProblem(mesh));
  mesh.format->normals = 0;  // the stride no longer follows the flags
  ASSERT_TRUE(FindMeshProblem(mesh));
  EXPECT_EQ(FindMeshProblem(mesh)->text, u"format stride does not match its flags");
}

}  // namespace
}  // namespace zy
