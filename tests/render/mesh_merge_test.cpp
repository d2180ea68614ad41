// Merging meshes into one shared pair: vertices back to back, index copies
// rebased (the meshes' own lists untouched), range draws, the index width
// of the total, and the per-mesh pairs let go.
#include <gtest/gtest.h>

#include <cstring>

#include "mesh_gl_fixture.hpp"
#include "render/mesh/mesh_merge.hpp"

namespace zy {
namespace {

using testing::MeshFixture;
using testing::MeshFrom;

// Reads a byte buffer back as values of T. A trailing partial value is dropped, and memcpy avoids
// reading the bytes through a misaligned or aliased pointer.
template <typename T>
std::vector<T> ValuesOf(const std::vector<uint8_t>& bytes) {
  std::vector<T> values(bytes.size() / sizeof(T));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
  return values;
}

class MeshMergeTest : public ::testing::Test {
 protected:
  testing::RenderLog log;
  testing::MeshGl fake;
};

TEST_F(MeshMergeTest, MeshesShareOnePairAndDrawTheirRanges) {
  std::vector<std::shared_ptr<CZyMesh>> owned;
  std::vector<CZyMesh*> meshes;
  for (float first : {0.0f, 100.0f, 200.0f}) {
    owned.push_back(MeshFrom(testing::TriangleMesh(first)));
    meshes.push_back(owned.back().get());
  }
  // meshes[0] gets its own pair first, so the merge has to release it; only two buffers stay live
  // afterwards.
  fake.renderer->Prepare(*meshes[0]);  // its own pair goes with the merge
  ASSERT_EQ(MergeMeshBuffers(meshes, *fake.state), 3u);

  const GLuint shared = meshes[0]->vertexBuffer;
  ASSERT_NE(shared, 0u);
  EXPECT_EQ(fake.gl->liveBuffers.size(), 2u);
  const std::vector<float> vertices = ValuesOf<float>(fake.gl->bufferContents[shared]);
  // Three meshes of three 40-byte vertices give 3 x 3 x 10 = 90 floats, with the second mesh
  // starting at float 30.
  ASSERT_EQ(vertices.size(), 90u);
  EXPECT_EQ(vertices[30], 100.0f);
  EXPECT_EQ(vertices[89], 229.0f);
  // The shared index copy adds each mesh's vertex base, so the second mesh's 0, 1, 2 become 3, 4,
  // 5.
  EXPECT_EQ(ValuesOf<uint16_t>(fake.gl->bufferContents[meshes[0]->indexBuffer]),
            (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  for (CZyMesh* mesh : meshes) {
    EXPECT_EQ(mesh->vertexBuffer, shared);
    EXPECT_EQ(mesh->indices.indices16, (std::vector<uint16_t>{0, 1, 2})) << "own list kept";
  }
  const DrawRange& range = meshes[1]->drawRange;
  EXPECT_TRUE(range.set);
  EXPECT_EQ(range.firstVertex, 3u);
  EXPECT_EQ(range.lastVertex, 6u);
  // Three 16-bit indices come before this mesh's own, so its indices start 6 bytes in.
  EXPECT_EQ(range.indexByteOffset, 6u);
  EXPECT_EQ(range.indexType, kIndexType16);

  fake.gl->calls.clear();
  fake.renderer->Draw(*meshes[1]);
  EXPECT_EQ(fake.gl->Named("DrawRangeElements").at(0),
            (GlCall{"DrawRangeElements", {GL_TRIANGLES, 3, 6, 3, GL_UNSIGNED_SHORT, 6}}));

  // Destroys the first two meshes. The pair is still referenced by the third mesh, so it survives
  // DeleteReleased.
  owned.erase(owned.begin(), owned.begin() + 2);
  fake.Buffers().DeleteReleased();
  EXPECT_EQ(fake.gl->liveBuffers.size(), 2u) << "the last mesh still draws from the pair";
}

// Two meshes of 35000 vertices total 70000, more than a 16-bit index can address. The merged
// indices therefore widen to 32 bits, and the second mesh's 34999 becomes 69999.
TEST_F(MeshMergeTest, SeventyThousandVerticesNeed32BitIndices) {
  MeshFixture m = testing::PositionsMesh(35000);
  m.indices = {0, 1, 34999};
  auto first = MeshFrom(m);
  auto second = MeshFrom(m);
  std::vector<CZyMesh*> meshes{first.get(), second.get()};
  ASSERT_EQ(MergeMeshBuffers(meshes, *fake.state), 2u);
  EXPECT_EQ(second->drawRange.indexType, kIndexType32);
  EXPECT_EQ(ValuesOf<uint32_t>(fake.gl->bufferContents[second->indexBuffer]),
            (std::vector<uint32_t>{0, 1, 34999, 35000, 35001, 69999}));
}

TEST_F(MeshMergeTest, MeshesOfAnotherStrideOrThatDoNotFitTheirArraysStayOut) {
  auto first = MeshFrom(testing::TriangleMesh());
  auto other_stride = MeshFrom(testing::PositionsMesh(3));
  auto broken = MeshFrom(testing::TriangleMesh());
  broken->vertexCount = 9;
  std::vector<CZyMesh*> meshes{first.get(), other_stride.get(), broken.get()};
  // Only the first mesh merges: the second's stride differs, and the broken one claims nine
  // vertices in a three-vertex array.
  EXPECT_EQ(MergeMeshBuffers(meshes, *fake.state), 1u);
  EXPECT_FALSE(other_stride->drawRange.set);
  EXPECT_FALSE(broken->drawRange.set);
}

}  // namespace
}  // namespace zy
