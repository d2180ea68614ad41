// The mesh records against hand-built bytes: the vertex format in both
// layouts, the index list, the mesh in versions 1 to 4 (and version 4
// written back byte for byte), the width rules of old index lists, and the
// working copy.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scene/mesh/mesh.hpp"
#include "scene/mesh_bytes.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::MeshFixture;
using testing::ReadRecord;
using testing::RecordBytes;
using testing::WrittenBytes;

// With every flag set, the stride is position 3 + normals, tangents and binormals 9 + colour 4 +
// three sets 6 + deformation 8 = 30 floats, and writing gives back the same bytes.
TEST(MeshRecord, FormatReadsEveryFlagAndRecomputesTheStride) {
  testing::FormatFixture f;
  f.sets = 3;
  f.tangents = 1;
  f.colour = 1;
  f.deformation = 1;
  f.binormals = 1;
  f.kind = 5;
  const RecordBytes bytes = testing::FormatRecord(f);
  CZyVertex format;
  ASSERT_TRUE(ReadRecord(format, bytes));
  EXPECT_EQ(format.texCoordSets, 3);
  EXPECT_EQ(format.tangents, 1);
  EXPECT_EQ(format.normals, 1);
  EXPECT_EQ(format.colour, 1);
  EXPECT_EQ(format.deformation, 1);
  EXPECT_EQ(format.binormals, 1);
  EXPECT_EQ(format.primitiveKind, 5);
  EXPECT_EQ(format.stride, 3 + 9 + 4 + 6 + 8);
  EXPECT_EQ(WrittenBytes(format), bytes.Str());
}

TEST(MeshRecord, OldFormatHasNoMarkerBinormalsOrKind) {
  testing::FormatFixture f;
  f.sets = 1;
  const RecordBytes bytes = testing::OldFormatRecord(f);
  // The record is five bytes, with no 'n' marker, no version, no binormals and no kind.
  ASSERT_EQ(bytes.Size(), 5u);
  CZyVertex format;
  format.binormals = 1;  // kept: the old record does not carry it
  format.primitiveKind = 5;
  ASSERT_TRUE(ReadRecord(format, bytes));
  EXPECT_EQ(format.texCoordSets, 1);
  EXPECT_EQ(format.normals, 1);
  EXPECT_EQ(format.binormals, 1);
  EXPECT_EQ(format.primitiveKind, 5);
  format.binormals = 0;
  // With binormals cleared, position 3 + normals 3 + one set 2 gives 8 floats.
  EXPECT_EQ(format.ComputeStride(), 8);
}

TEST(MeshRecord, IndexListsOfBothWidths) {
  for (int32_t type : {kIndexType16, kIndexType32}) {
    // 65535 is the largest value that fits in 16 bits, so both widths must carry it.
    const RecordBytes bytes = testing::IndexListRecord(type, {7, 0, 65535});
    CZyIndecie list;
    ASSERT_TRUE(ReadRecord(list, bytes)) << type;
    EXPECT_EQ(list.type, type);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0), 7u);
    EXPECT_EQ(list.At(2), 65535u);
    // A 16-bit list uses two bytes per index and a 32-bit list uses four.
    EXPECT_EQ(list.ByteSize(), type == kIndexType16 ? 6u : 12u);
    EXPECT_EQ(WrittenBytes(list), bytes.Str());
  }
}

TEST(MeshRecord, IndexListRefusesUnknownTypesAndCountsPastTheData) {
  CZyIndecie list;
  // 5121 is neither of the two index types, so the list is refused.
  EXPECT_FALSE(ReadRecord(list, testing::IndexListRecord(5121, {1, 2})));
  // The count of 0x7FFFFFFF is followed by data for only one index; the read must be refused and
  // must leave the list empty.
  const RecordBytes huge = RecordBytes().I32(1).I32(kIndexType32).I32(0x7FFFFFFF).I32(4);
  EXPECT_FALSE(ReadRecord(list, huge));
  EXPECT_EQ(list.Count(), 0);
  const RecordBytes negative = RecordBytes().I32(1).I32(kIndexType16).I32(-3);
  EXPECT_FALSE(ReadRecord(list, negative));
}

// These are the TriangleMesh fixture's values: "Wood" comes from the default material's slot 0,
// and the floats are numbered 0 to 29.
void ExpectTriangleFields(const CZyMesh& mesh) {
  ASSERT_TRUE(mesh.format);
  EXPECT_EQ(mesh.format->texCoordSets, 2);
  EXPECT_EQ(mesh.vertexCount, 3);
  EXPECT_EQ(mesh.strideBytes, 40);
  EXPECT_EQ(mesh.floatCount, 30);
  EXPECT_EQ(mesh.extraCount, 5);
  EXPECT_EQ(mesh.bufferMode, 2);
  EXPECT_EQ(mesh.noCollision, 1);
  EXPECT_EQ(mesh.material->slots[0].textureName, u"Wood");
  ASSERT_EQ(mesh.vertices.size(), 30u);
  EXPECT_EQ(mesh.vertices[0], 0.0f);
  EXPECT_EQ(mesh.vertices[29], 29.0f);
  ASSERT_EQ(mesh.indices.Count(), 3);
  EXPECT_EQ(mesh.indices.At(2), 2u);
}

TEST(MeshRecord, Version4ReadsEveryFieldAndWritesTheSameBytes) {
  MeshFixture m = testing::TriangleMesh();
  m.hidden = 1;
  m.indexType = kIndexType32;
  // The one sub-mesh has floats numbered from 100, so its first vertex tells it apart from the
  // parent.
  m.subMeshes = {testing::MeshRecordV4(testing::TriangleMesh(100.0f))};
  const RecordBytes bytes = testing::MeshRecordV4(m);
  CZyMesh mesh;
  ASSERT_TRUE(ReadRecord(mesh, bytes));
  ExpectTriangleFields(mesh);
  EXPECT_EQ(mesh.hidden, 1);
  EXPECT_EQ(mesh.bounds.min.z, -3.0f);
  EXPECT_EQ(mesh.bounds.max.y, 2.0f);
  EXPECT_EQ(mesh.indices.type, kIndexType32);
  ASSERT_EQ(mesh.subMeshes.size(), 1u);
  EXPECT_EQ(mesh.subMeshes[0]->vertices[0], 100.0f);
  // There is no working copy, because neither hasWorkingCopy nor deformed is set.
  EXPECT_TRUE(mesh.workingCopy.empty());
  EXPECT_EQ(WrittenBytes(mesh), bytes.Str());
}

// Records which fields each old version carries, as checked in the test below.
struct OldVersionCase {
  int32_t version;
  bool hidden;
  bool box;
  bool subMeshes;
};

void PrintTo(const OldVersionCase& c, std::ostream* os) { *os << "version " << c.version; }

class OldMeshVersions : public ::testing::TestWithParam<OldVersionCase> {};

TEST_P(OldMeshVersions, ReadTheFieldsOfTheirVersion) {
  const OldVersionCase& c = GetParam();
  MeshFixture m = testing::TriangleMesh();
  m.hidden = 1;
  m.subMeshes = {testing::MeshRecordV4(testing::TriangleMesh(100.0f))};
  // Whatever follows the record must not be taken for a part of it.
  RecordBytes bytes = testing::MeshRecordOld(c.version, m);
  // If version 1 or 2 read a sub-mesh count, it would take this trailing value as one.
  bytes.I32(0x7777);
  CZyMesh mesh;
  ASSERT_TRUE(ReadRecord(mesh, bytes));
  ExpectTriangleFields(mesh);
  // Old versions store 32-bit indices, but three indices no larger than 2 are read into a 16-bit
  // list.
  EXPECT_EQ(mesh.indices.type, kIndexType16);
  EXPECT_EQ(mesh.hidden, c.hidden ? 1 : 0);
  // Versions without a box leave the bounds at 0.
  EXPECT_EQ(mesh.bounds.max.z, c.box ? 3.0f : 0.0f);
  EXPECT_EQ(mesh.subMeshes.size(), c.subMeshes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, OldMeshVersions,
                         ::testing::Values(OldVersionCase{1, false, false, false},
                                           OldVersionCase{2, true, false, false},
                                           OldVersionCase{3, true, true, true}));

TEST(MeshRecord, UnknownVersionsAreReadWithTheVersion4Layout) {
  // Version 9 is written in the version 4 layout and must be read the same way as version 4.
  const RecordBytes bytes = testing::MeshRecordV4(testing::TriangleMesh(), 9);
  CZyMesh mesh;
  ASSERT_TRUE(ReadRecord(mesh, bytes));
  ExpectTriangleFields(mesh);
}

struct IndexWidthCase {
  std::string label;
  int32_t vertexCount;
  size_t indexCount;
  uint32_t largest;
  int32_t expectedType;
};

void PrintTo(const IndexWidthCase& c, std::ostream* os) { *os << c.label; }

class OldIndexWidth : public ::testing::TestWithParam<IndexWidthCase> {};

// PositionsMesh sizes the vertices to the count; every index is 0 except the last, which carries
// the largest value.
TEST_P(OldIndexWidth, FollowsTheCountAndTheLargestValue) {
  const IndexWidthCase& c = GetParam();
  MeshFixture m = testing::PositionsMesh(c.vertexCount);
  m.indices.assign(c.indexCount, 0);
  m.indices.back() = c.largest;
  CZyMesh mesh;
  ASSERT_TRUE(ReadRecord(mesh, testing::MeshRecordOld(1, m)));
  EXPECT_EQ(mesh.indices.type, c.expectedType);
  ASSERT_EQ(mesh.indices.Count(), static_cast<int32_t>(c.indexCount));
  EXPECT_EQ(mesh.indices.At(c.indexCount - 1), c.largest);
}

// The width turns 32-bit at 65534 indices or when an index passes 65535; each vertex count is
// large enough to keep the largest index in range.
INSTANTIATE_TEST_SUITE_P(
    Table, OldIndexWidth,
    ::testing::Values(IndexWidthCase{"65533 indices", 3, 65533, 2, kIndexType16},
                      IndexWidthCase{"65534 indices", 3, 65534, 2, kIndexType32},
                      IndexWidthCase{"index 65535 fits", 65536, 3, 65535, kIndexType16},
                      IndexWidthCase{"index 65536 does not", 70000, 3, 65536, kIndexType32}));

TEST(MeshRecord, ReadingAWorkingCopyKeepsOneAndWritingFoldsItBack) {
  MeshFixture m = testing::TriangleMesh();
  // With both flags set, the read keeps a working copy equal to the vertices, and DrawVertices
  // returns that working copy.
  m.hasWorkingCopy = 1;
  m.deformed = 1;
  CZyMesh mesh;
  ASSERT_TRUE(ReadRecord(mesh, testing::MeshRecordV4(m)));
  ASSERT_EQ(mesh.workingCopy, mesh.vertices);
  mesh.workingCopy[0] = 42.0f;
  EXPECT_EQ(mesh.DrawVertices()[0], 42.0f);

  // Writing copies the working copy back into the vertices, so the bytes match a fixture whose
  // first float is 42.
  m.vertices[0] = 42.0f;
  EXPECT_EQ(WrittenBytes(mesh), testing::MeshRecordV4(m).Str());
  EXPECT_EQ(mesh.vertices[0], 42.0f);
}

TEST(MeshRecord, DeformedWithoutAWorkingCopyGetsOne) {
  MeshFixture m = testing::TriangleMesh();
  // The deformed flag alone, with hasWorkingCopy 0, still produces a working copy.
  m.deformed = 1;
  CZyMesh mesh;
  ASSERT_TRUE(ReadRecord(mesh, testing::MeshRecordV4(m)));
  EXPECT_EQ(mesh.workingCopy, mesh.vertices);
}

TEST(MeshRecord, MeshesWithoutVerticesWriteNothing) {
  CZyMesh mesh;
  // A default mesh has no vertices and writes an empty string.
  EXPECT_FALSE(mesh.HasRecord());
  EXPECT_EQ(WrittenBytes(mesh), "");
}

TEST(MeshRecord, SubMeshesWithoutVerticesAreLeftOutOfTheCount) {
  MeshFixture m = testing::TriangleMesh();
  CZyMesh mesh;
  ASSERT_TRUE(ReadRecord(mesh, testing::MeshRecordV4(m)));
  // An empty sub-mesh is left out of the written count, so the bytes match the fixture with no
  // sub-meshes.
  mesh.subMeshes.push_back(std::make_unique<CZyMesh>());
  EXPECT_EQ(WrittenBytes(mesh), testing::MeshRecordV4(m).Str());
}

}  // namespace
}  // namespace zy
