// Index width by vertex count, and faces that cannot be drawn as triangles
// left out, on meshes built in memory.
#include <gtest/gtest.h>

#include <assimp/mesh.h>

#include "tools/dvb_convert/mesh_builder.hpp"

namespace zy {
namespace {

// `vertex_count` vertices along X and the given faces.
std::unique_ptr<aiMesh> MakeMesh(unsigned vertex_count, const std::vector<std::vector<unsigned>>& faces) {
  // The arrays are allocated with new[] because the aiMesh and aiFace destructors free them.
  auto mesh = std::make_unique<aiMesh>();
  mesh->mNumVertices = vertex_count;
  mesh->mVertices = new aiVector3D[vertex_count];
  // Vertex i sits at (i, 0, 0), so the highest x is the vertex count minus 1.
  for (unsigned i = 0; i < vertex_count; ++i) mesh->mVertices[i] = aiVector3D(float(i), 0, 0);
  mesh->mNumFaces = unsigned(faces.size());
  mesh->mFaces = new aiFace[faces.size()];
  for (size_t f = 0; f < faces.size(); ++f) {
    mesh->mFaces[f].mNumIndices = unsigned(faces[f].size());
    mesh->mFaces[f].mIndices = new unsigned[faces[f].size()];
    std::copy(faces[f].begin(), faces[f].end(), mesh->mFaces[f].mIndices);
  }
  return mesh;
}

struct WidthCase {
  unsigned vertices;
  int32_t type;
};

class IndexWidth : public ::testing::TestWithParam<WidthCase> {};

// The face uses the last vertex so that the widest index is stored. 65534 vertices still fit 16
// bits, while 65535 switches to 32.
TEST_P(IndexWidth, SixteenBitsBelow65535Vertices) {
  const unsigned last = GetParam().vertices - 1;
  const auto source = MakeMesh(GetParam().vertices, {{0, 1, last}});
  // Scale 1 and no winding flip.
  const std::unique_ptr<CZyMesh> mesh = BuildMeshGeometry(*source, 1.0f, false);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->indices.type, GetParam().type);
  ASSERT_EQ(mesh->indices.Count(), 3);
  EXPECT_EQ(mesh->indices.At(2), last);
  EXPECT_EQ(mesh->vertexCount, int32_t(GetParam().vertices));
  EXPECT_EQ(mesh->format->stride, 3);  // no normals, colours or coordinates in this mesh
  EXPECT_EQ(mesh->floatCount, int32_t(GetParam().vertices) * 3);
  EXPECT_FLOAT_EQ(mesh->bounds.max.x, float(last));
}

INSTANTIATE_TEST_SUITE_P(Counts, IndexWidth,
                         ::testing::Values(WidthCase{3, kIndexType16}, WidthCase{65534, kIndexType16},
                                           WidthCase{65535, kIndexType32},
                                           WidthCase{70000, kIndexType32}));

// {0, 1} has two indices and is dropped. The quad {0, 1, 2, 3} is dropped, not split. {1, 2, 9}
// points past the 4 vertices and is dropped. Only the two valid triangles remain, in their order.
TEST(MeshGeometry, FacesThatAreNotTrianglesOrPointPastTheVerticesAreLeftOut) {
  const auto source = MakeMesh(4, {{0, 1, 2}, {0, 1}, {0, 1, 2, 3}, {1, 2, 9}, {3, 2, 1}});
  const std::unique_ptr<CZyMesh> mesh = BuildMeshGeometry(*source, 1.0f, false);
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->indices.Count(), 6);
  EXPECT_EQ(mesh->indices.indices16, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
}

// Reversing swaps each triangle's second and third index: {0, 1, 2} becomes {0, 2, 1}.
TEST(MeshGeometry, FlippedWindingReversesEveryTriangle) {
  const auto source = MakeMesh(4, {{0, 1, 2}, {3, 2, 1}});
  const std::unique_ptr<CZyMesh> mesh = BuildMeshGeometry(*source, 1.0f, true);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->indices.indices16, (std::vector<uint16_t>{0, 2, 1, 3, 1, 2}));
}

// A mesh left with no triangles, whether it holds only a line or nothing at all, yields null
// rather than an empty mesh.
TEST(MeshGeometry, MeshWithoutTrianglesGivesNone) {
  EXPECT_FALSE(BuildMeshGeometry(*MakeMesh(3, {{0, 1}}), 1.0f, false));
  EXPECT_FALSE(BuildMeshGeometry(*MakeMesh(0, {}), 1.0f, false));
}

}  // namespace
}  // namespace zy
