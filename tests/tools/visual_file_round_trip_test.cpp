// The visual file the converter writes reads back as the visual it built:
// nodes, frames, vertex data, indices, bounds and materials.
#include <gtest/gtest.h>

#include "assets/file_io.hpp"
#include "convert_test_support.hpp"
#include "scene/mesh/visual_file.hpp"

namespace zy {
namespace {

using testing::ConvertFixture;

// Bounds are sampled at one corner coordinate each, min.x and max.z, rather than compared whole.
void ExpectSameMesh(const CZyMesh& read, const CZyMesh& built) {
  EXPECT_TRUE(read.format->SameFormat(*built.format));
  // A mesh read from file is expected in GPU buffer mode, whatever mode the built mesh had.
  EXPECT_EQ(read.bufferMode, kBufferModeGpu);
  EXPECT_EQ(read.vertexCount, built.vertexCount);
  EXPECT_EQ(read.strideBytes, built.strideBytes);
  EXPECT_EQ(read.floatCount, built.floatCount);
  // Vertex floats must match exactly, with no tolerance, so the file has to keep them unrounded.
  EXPECT_EQ(read.vertices, built.vertices);
  EXPECT_EQ(read.indices.type, built.indices.type);
  // Both index lists are compared, so the list of the unused width must match too.
  EXPECT_EQ(read.indices.indices16, built.indices.indices16);
  EXPECT_EQ(read.indices.indices32, built.indices.indices32);
  EXPECT_EQ(read.bounds.min.x, built.bounds.min.x);
  EXPECT_EQ(read.bounds.max.z, built.bounds.max.z);
  EXPECT_EQ(read.material->color.diffuse, built.material->color.diffuse);
  EXPECT_EQ(read.material->color.specular, built.material->color.specular);
  EXPECT_EQ(read.material->color.shininess, built.material->color.shininess);
  // Every slot is compared, including unused ones, so empty texture names must also survive the
  // round trip.
  for (int slot = 0; slot < ZyMaterial::kSlotCount; ++slot) {
    EXPECT_EQ(read.material->slots[size_t(slot)].textureName, built.material->slots[size_t(slot)].textureName);
    EXPECT_EQ(read.material->slots[size_t(slot)].coordSet, built.material->slots[size_t(slot)].coordSet);
  }
}

// The file must hold exactly one visual. Its nodes are compared with the built ones in index
// order, so the writer must keep node order.
void ExpectReadsBackAsBuilt(const std::filesystem::path& file, const ZyVisual& built) {
  ZyFileIO in;
  ASSERT_TRUE(in.Open(nullptr, true, Utf8ToUtf16(file.string()), ZyFileIO::kRead));
  std::vector<std::unique_ptr<ZyVisual>> visuals;
  ASSERT_TRUE(ReadVisualFile(in, visuals));
  ASSERT_EQ(visuals.size(), 1u);
  const ZyVisual& read = *visuals[0];
  EXPECT_EQ(read.Name(), built.Name());
  EXPECT_EQ(read.bounds.max.y, built.bounds.max.y);
  ASSERT_EQ(read.NodeCount(), built.NodeCount());
  for (size_t i = 0; i < read.NodeCount(); ++i) {
    const ZyNode& r = *read.NodeAt(i);
    const ZyNode& b = *built.NodeAt(i);
    EXPECT_EQ(r.Frame().name, b.Frame().name);
    EXPECT_EQ(r.Frame().matrix, b.Frame().matrix);
    EXPECT_EQ(r.BindMatrix(), b.BindMatrix());
    // This stops before dereferencing a mesh the reader left out.
    ASSERT_TRUE(r.Mesh());
    ExpectSameMesh(*r.Mesh(), *b.Mesh());
  }
}

// The in-memory build and the file write run on the same options. The file set afterwards holds
// one texture, so doing both leaves no second copy.
TEST_F(ConvertFixture, TexturedGltfReadsBackAsBuilt) {
  Write("in/tri.gltf", testing::EmbeddedTextureDocument("colour"));
  const ConvertOptions options = Options("in/tri.gltf", "out/Tri.dvb");
  const std::unique_ptr<ZyVisual> built = ConvertToVisual(options);
  ASSERT_TRUE(built);
  ASSERT_TRUE(ConvertModel(options));
  ExpectReadsBackAsBuilt(options.output, *built);
  // The embedded image named "colour" is written as colour.png beside the visual file.
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"in/tri.gltf", "out/Tri.dvb", "out/colour.png"}));
}

TEST_F(ConvertFixture, SeveralNodesWithColoursAndLargeIndicesReadBackAsBuilt) {
  // Two placed copies of a coloured triangle, and a strip of 70000 vertices
  // in a second mesh: 16-bit and 32-bit index lists in one file.
  testing::Triangle t;
  // Three RGBA vertex colours: red, green and blue, all opaque.
  t.colours = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
  testing::GltfWriter gltf;
  const std::string small = testing::Primitive(gltf, t, -1);
  std::vector<float> positions;
  // x counts up and y alternates between 0 and 1, making a zig-zag. At 70000 vertices, the strip's
  // indices exceed 65535, the largest a 16-bit index can hold.
  for (int i = 0; i < 70000; ++i) positions.insert(positions.end(), {float(i), float(i % 2), 0});
  const int big = gltf.AddFloats(positions, "VEC3", 3);
  // Root carries no mesh, so only A, B and Strip become nodes (three, as checked below), with
  // Strip at index 2. The quaternion [0,1,0,0] turns B half a turn about Y.
  const std::string nodes =
      "{\"name\":\"Root\",\"children\":[1,2,3]},{\"name\":\"A\",\"translation\":[0,0,-2],\"mesh\":0},"
      "{\"name\":\"B\",\"rotation\":[0,1,0,0],\"mesh\":0},{\"name\":\"Strip\",\"mesh\":1}";
  // In glTF, mode 5 is a triangle strip. It has no index accessor, so the converter makes the
  // indices itself.
  Write("in/many.gltf",
        gltf.Json("\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[" + nodes +
                  "],\"meshes\":[{\"primitives\":[" + small + "]},{\"primitives\":[{\"attributes\":"
                  "{\"POSITION\":" + std::to_string(big) + "},\"mode\":5}]}],"));
  const ConvertOptions options = Options("in/many.gltf");
  const std::unique_ptr<ZyVisual> built = ConvertToVisual(options);
  ASSERT_TRUE(built);
  ASSERT_EQ(built->NodeCount(), 3u);
  // The strip alone needs 32-bit indices, while the triangle meshes keep 16-bit ones.
  EXPECT_EQ(built->NodeAt(2)->Mesh()->indices.type, kIndexType32);
  ASSERT_TRUE(ConvertModel(options));
  ExpectReadsBackAsBuilt(options.output, *built);
}

}  // namespace
}  // namespace zy
