// Welding normals, stripping components and choosing meshes to merge, on
// meshes read from hand-built records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

#include "scene/mesh/mesh_processing.hpp"
#include "scene/mesh_bytes.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::MeshFixture;

// Encodes the fixture as a version 4 record and reads it into a fresh mesh; a failed read is
// reported through EXPECT_TRUE, but the mesh is still returned and the test goes on with it.
std::unique_ptr<CZyMesh> Read(const MeshFixture& fixture) {
  auto mesh = std::make_unique<CZyMesh>();
  EXPECT_TRUE(testing::ReadRecord(*mesh, testing::MeshRecordV4(fixture)));
  return mesh;
}

// One vertex of position and normal (stride 6 floats), and a second one
// `distance` away along x whose normal is turned by `degrees` about z.
MeshFixture TwoVertexMesh(float distance, float degrees, bool tangents = false) {
  MeshFixture m;
  m.format.sets = 0;
  m.format.tangents = tangents ? 1 : 0;
  // Position plus normal is 6 floats, and a tangent adds 3 more, matching
  // FormatFixture::StrideFloats with no coordinate sets: 3 + 3 * (1 + 1) = 9.
  const int stride = tangents ? 9 : 6;
  m.vertexCount = 2;
  m.strideBytes = stride * 4;
  m.floatCount = 2 * stride;
  m.material = testing::PlainMaterialRecord();
  // All three indices name vertex 0 or 1, so every index stays below the vertex count of 2.
  m.indices = {0, 1, 1};
  const float r = degrees / 57.3f;
  m.vertices = {0, 0, 0, 0, 1, 0};
  if (tangents) m.vertices.insert(m.vertices.end(), {1, 0, 0});
  // The second normal is (0, 1, 0) turned by r about z; 20 degrees gives about (-0.342, 0.940, 0).
  m.vertices.insert(m.vertices.end(), {distance, 0, 0, -std::sin(r), std::cos(r), 0});
  if (tangents) m.vertices.insert(m.vertices.end(), {std::cos(r), std::sin(r), 0});
  return m;
}

struct WeldCase {
  const char* label;
  float distance;
  float degrees;
  bool welded;
};

void PrintTo(const WeldCase& c, std::ostream* os) { *os << c.label; }

class Weld : public ::testing::TestWithParam<WeldCase> {};

TEST_P(Weld, AveragesCloseVerticesWithCloseNormals) {
  const WeldCase& c = GetParam();
  auto mesh = Read(TwoVertexMesh(c.distance, c.degrees));
  mesh->prepared = true;
  CZyMesh* meshes[] = {mesh.get()};
  WeldNormals(meshes);
  // With a stride of 6 floats, index 3 is the first vertex's normal and index 9 is the second
  // vertex's normal.
  const float* a = &mesh->vertices[3];
  const float* b = &mesh->vertices[9];
  if (c.welded) {
    // The welded normal points halfway between (0, 1, 0) and the turned normal, at unit length;
    // for 20 degrees the half angle of 10 gives about (-0.174, 0.985).
    const float half = c.degrees / 2 / 57.3f;
    EXPECT_NEAR(a[0], -std::sin(half), 1e-5);
    EXPECT_NEAR(a[1], std::cos(half), 1e-5);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_FALSE(mesh->prepared) << "the welded vertices must be uploaded again";
  } else {
    EXPECT_EQ(a[1], 1.0f);
    EXPECT_TRUE(mesh->prepared);
  }
}

// The cases bracket the weld limits: vertices 0.002 apart weld at 20 degrees but not at 40, and
// vertices 0.004 apart do not weld even at 20 degrees.
INSTANTIATE_TEST_SUITE_P(Table, Weld,
                         ::testing::Values(WeldCase{"close, 20 degrees", 0.002f, 20.0f, true},
                                           WeldCase{"close, 40 degrees", 0.002f, 40.0f, false},
                                           WeldCase{"apart, 20 degrees", 0.004f, 20.0f, false}));

TEST(WeldAcrossMeshes, TangentsWeldWhereBothMeshesHaveThem) {
  // With tangents the stride is 9 floats, so in each mesh index 12 is the second vertex's normal
  // x, index 15 its tangent x, and index 4 the first vertex's normal y.
  MeshFixture with = TwoVertexMesh(0.001f, 10.0f, true);
  auto first = Read(with);
  auto second = Read(with);
  // That leaves three close vertices: both vertices of the first mesh and the second vertex of the
  // second mesh.
  second->vertices[0] = 5.0f;  // the second mesh's first vertex is far from the rest
  CZyMesh* meshes[] = {first.get(), second.get()};
  WeldNormals(meshes);
  // Pairs weld in turn, so the last pair of the three close vertices ends equal.
  EXPECT_EQ(first->vertices[12], second->vertices[12]) << "normals welded across the meshes";
  EXPECT_EQ(first->vertices[15], second->vertices[15]) << "tangents welded";
  EXPECT_NE(first->vertices[15], 1.0f);
  EXPECT_EQ(second->vertices[4], 1.0f) << "the far vertex keeps its normal";
}

TEST(Strip, TangentsAndBinormalsLeaveAStrideOf32Bytes) {
  MeshFixture m;
  // Position, normals, tangents and binormals (3 floats each) and one set (2 floats) give 14
  // floats, or 56 bytes; stripping leaves 3 + 3 + 2 = 8 floats, or 32 bytes.
  m.format.tangents = m.format.binormals = 1;
  m.format.sets = 1;
  m.material = testing::MaterialRecord(testing::SixteenSlots({{8448, 0, u"A"}}));
  m.vertexCount = 2;
  m.strideBytes = 4 * 14;
  m.floatCount = 28;
  m.indices = {0, 1, 1};
  for (int i = 0; i < 28; ++i) m.vertices.push_back(float(i));
  auto mesh = Read(m);
  mesh->workingCopy = mesh->vertices;
  mesh->deformed = 1;
  mesh->prepared = true;
  ASSERT_TRUE(StripTangentsBinormals(*mesh));
  EXPECT_EQ(mesh->strideBytes, 32);
  EXPECT_EQ(mesh->format->stride, 8);
  EXPECT_EQ(mesh->floatCount, 16);
  // Each vertex is laid out as position, normal, tangent, binormal, set, so floats 6 to 11 are
  // removed and floats 12 and 13 stay.
  EXPECT_EQ(mesh->vertices, (std::vector<float>{0, 1, 2, 3, 4, 5, 12, 13,  //
                                                14, 15, 16, 17, 18, 19, 26, 27}));
  EXPECT_EQ(mesh->workingCopy, mesh->vertices);
  EXPECT_FALSE(mesh->prepared);
  EXPECT_FALSE(StripTangentsBinormals(*mesh)) << "nothing left to strip";
}

TEST(Strip, ColourGoesAndTheRestKeepsItsOrder) {
  MeshFixture m;
  // Position, normal and colour give 3 + 3 + 4 = 10 floats; after stripping, the 6 floats of
  // position and normal remain, which is 24 bytes.
  m.format.colour = 1;
  m.format.sets = 0;
  m.material = testing::PlainMaterialRecord();
  m.vertexCount = 1;
  m.strideBytes = 40;
  m.floatCount = 10;
  m.indices = {0};
  m.vertices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  auto mesh = Read(m);
  ASSERT_TRUE(StripColour(*mesh));
  EXPECT_EQ(mesh->vertices, (std::vector<float>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(mesh->strideBytes, 24);
}

MeshFixture Textured(std::u16string slot0, std::u16string slot1) {
  MeshFixture m = testing::TriangleMesh();
  m.material = testing::MaterialRecord(testing::SixteenSlots({{8448, 0, slot0}, {8448, 1, slot1}}));
  return m;
}

TEST(MergeChoice, SlotZeroOrOneNamesTheTextureAndTheFormatMatchesTheFirst) {
  auto by_slot0 = Read(Textured(u"grass.jpg", u""));
  auto by_slot1 = Read(Textured(u"rock.jpg", u"grass.jpg"));
  auto other = Read(Textured(u"rock.jpg", u""));
  MeshFixture strip = Textured(u"grass.jpg", u"");
  // The texture is the same grass, but the primitive kind differs, so its format does not match
  // the first mesh in the walk.
  strip.format.kind = kPrimitiveStrip;
  auto other_format = Read(strip);
  by_slot0->subMeshes.push_back(Read(testing::TriangleMesh()));  // untextured, same format
  by_slot0->subMeshes.push_back(Read(testing::PositionsMesh(3)));
  std::vector<CZyMesh*> walk{by_slot0.get(), other.get(), other_format.get(), by_slot1.get(),
                             by_slot0.get()};
  // The expected list keeps walk order and puts a chosen mesh's sub-mesh right after it. The
  // rock-only mesh, the strip-kind mesh and the positions-only sub-mesh are left out, and the
  // second by_slot0 at the end adds nothing.
  EXPECT_EQ(MeshesToMerge(walk, u"grass.jpg"),
            (std::vector<CZyMesh*>{by_slot0.get(), by_slot0->subMeshes[0].get(), by_slot1.get()}));
  EXPECT_TRUE(MeshesToMerge(walk, u"").empty());
}

TEST(MergeChoice, IndexWidthFollowsTheTotalAndCopiesAreRebased) {
  // A total of 65534 still fits 16-bit indices, but a total of 65535 already needs 32-bit indices.
  EXPECT_EQ(MergedIndexType(65534), kIndexType16);
  EXPECT_EQ(MergedIndexType(65535), kIndexType32);
  CZyIndecie list;
  list.SetFrom32({0, 1, 2});
  // Each index is offset by 10 and written as 4 bytes: 0, 1, 2 become 10, 11, 12 in 12 bytes, with
  // the last one at byte 8.
  const std::vector<uint8_t> bytes = RebasedIndexBytes(list, 10, kIndexType32);
  ASSERT_EQ(bytes.size(), 12u);
  uint32_t last = 0;
  std::memcpy(&last, bytes.data() + 8, 4);
  EXPECT_EQ(last, 12u);
  EXPECT_EQ(list.At(2), 2u);
}

TEST(MaterialTexture, AnySlotNamesItButAnEmptyNameNever) {
  auto mesh = Read(Textured(u"a.jpg", u"b.jpg"));
  // Any slot can match, here b.jpg in slot 1, but an empty query never matches.
  EXPECT_TRUE(MaterialNamesTexture(*mesh->material, u"b.jpg"));
  EXPECT_FALSE(MaterialNamesTexture(*mesh->material, u"c.jpg"));
  EXPECT_FALSE(MaterialNamesTexture(*mesh->material, u""));
}

}  // namespace
}  // namespace zy
