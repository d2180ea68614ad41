// An OBJ cube with a material and a texture becomes one node whose mesh has
// the engine's layout, the MTL colour, and the texture copied beside the
// output under its plain name.
#include <gtest/gtest.h>

#include "convert_test_support.hpp"
#include "render/texture/texture_image.hpp"

namespace zy {
namespace {

using testing::ConvertFixture;
using testing::VertexAt;

// Six quads, one normal per face; the front face (+Z) carries the corners
// of the texture: (0, 0) at its lower left as OBJ counts.
constexpr char kCubeObj[] =
    "mtllib cube.mtl\n"
    "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\nvn 0 0 -1\nvn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\n"
    "o Crate\nusemtl wood\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
    "f 6/1/2 5/2/2 8/3/2 7/4/2\n"
    "f 2/1/3 6/2/3 7/3/3 3/4/3\n"
    "f 5/1/4 1/2/4 4/3/4 8/4/4\n"
    "f 4/1/5 3/2/5 7/3/5 8/4/5\n"
    "f 5/1/6 6/2/6 2/3/6 1/4/6\n";

constexpr char kCubeMtl[] =
    "newmtl wood\nKa 0 0 0\nKd 0.8 0.6 0.4\nKs 0.5 0.5 0.5\nNs 300\nd 1\n"
    "map_Kd textures/crate.png\n";

class ObjConversion : public ConvertFixture {
 protected:
  void SetUp() override {
    Write("in/cube.obj", kCubeObj);
    Write("in/cube.mtl", kCubeMtl);
    m_png = testing::PngBytes(testing::PatternImage(4, 4, false));
    Write("in/textures/crate.png", m_png);
  }
  std::string m_png;
};

TEST_F(ObjConversion, CubeHasTheEngineLayoutAndScaledBounds) {
  ConvertOptions options = Options("in/cube.obj");
  options.scale = 2.0f;
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(options);
  ASSERT_TRUE(visual);
  EXPECT_EQ(visual->Name(), u"model");
  ASSERT_EQ(visual->NodeCount(), 1u);
  const ZyNode& node = *visual->NodeAt(0);
  EXPECT_EQ(node.Frame().name, u"Crate");
  EXPECT_EQ(node.Frame().matrix, kIdentityMatrix4);
  const CZyMesh& mesh = *node.Mesh();
  // Corners shared by three faces with three normals: 24 vertices.
  EXPECT_EQ(mesh.vertexCount, 24);
  EXPECT_EQ(mesh.format->normals, 1);
  EXPECT_EQ(mesh.format->colour, 0);
  EXPECT_EQ(mesh.format->texCoordSets, 1);
  EXPECT_EQ(mesh.format->stride, 8);
  EXPECT_EQ(mesh.strideBytes, 32);
  EXPECT_EQ(mesh.floatCount, 24 * 8);
  EXPECT_EQ(mesh.vertices.size(), size_t(24 * 8));
  EXPECT_EQ(mesh.bufferMode, kBufferModeGpu);
  EXPECT_EQ(mesh.indices.type, kIndexType16);
  EXPECT_EQ(mesh.indices.Count(), 36);
  EXPECT_FLOAT_EQ(mesh.bounds.min.x, -2.0f);
  EXPECT_FLOAT_EQ(mesh.bounds.max.y, 2.0f);
  EXPECT_FLOAT_EQ(mesh.bounds.max.z, 2.0f);
  EXPECT_FLOAT_EQ(visual->bounds.max.x, 2.1f);
  testing::ExpectFrontFacesAlongNormals(mesh, node.Frame().matrix);
}

// The engine samples v = 0 at the top row of an image; OBJ's v = 0 is the
// bottom row.
TEST_F(ObjConversion, TextureCoordinatesCountFromTheTopOfTheImage) {
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/cube.obj"));
  ASSERT_TRUE(visual);
  const CZyMesh& mesh = *visual->NodeAt(0)->Mesh();
  const std::vector<float> lower_left = VertexAt(mesh, {-1, -1, 1}, Point3{0, 0, 1});
  const std::vector<float> upper_right = VertexAt(mesh, {1, 1, 1}, Point3{0, 0, 1});
  ASSERT_EQ(lower_left.size(), 8u);
  ASSERT_EQ(upper_right.size(), 8u);
  EXPECT_FLOAT_EQ(lower_left[6], 0.0f);
  EXPECT_FLOAT_EQ(lower_left[7], 1.0f);
  EXPECT_FLOAT_EQ(upper_right[6], 1.0f);
  EXPECT_FLOAT_EQ(upper_right[7], 0.0f);
}

TEST_F(ObjConversion, MaterialTakesTheMtlColoursAndTheCopiedTexture) {
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/cube.obj"));
  ASSERT_TRUE(visual);
  const ZyMaterial& material = *visual->NodeAt(0)->Mesh()->material;
  EXPECT_FLOAT_EQ(material.color.diffuse[0], 0.8f);
  EXPECT_FLOAT_EQ(material.color.diffuse[1], 0.6f);
  EXPECT_FLOAT_EQ(material.color.diffuse[2], 0.4f);
  EXPECT_FLOAT_EQ(material.color.diffuse[3], 1.0f);
  EXPECT_EQ(material.color.ambient, material.color.diffuse);
  EXPECT_FLOAT_EQ(material.color.specular[0], 0.5f);
  EXPECT_FLOAT_EQ(material.color.shininess, 128.0f);  // Ns 300, kept to what GL accepts
  EXPECT_EQ(material.color.blendMode, kBlendModeNone);
  EXPECT_EQ(material.slots[0].textureName, u"crate.png");
  EXPECT_EQ(material.slots[0].coordSet, 0);
  EXPECT_EQ(material.slots[0].envMode, kTextureEnvModulate);
  EXPECT_EQ(material.slots[1].textureName, u"");
  EXPECT_EQ(material.slots[1].coordSet, -1);
  // A PNG is copied byte for byte.
  EXPECT_EQ(testing::FileBytes(Out("crate.png")), m_png);
}

TEST_F(ObjConversion, TextureFolderAndVisualNameFollowTheOptions) {
  ConvertOptions options = Options("in/cube.obj");
  options.textureDir = m_scratch.Path() / "run/Images";
  options.visualName = "Crate Box";
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(options);
  ASSERT_TRUE(visual);
  EXPECT_EQ(visual->Name(), u"Crate Box");
  EXPECT_TRUE(std::filesystem::exists(m_scratch.Path() / "run/Images/crate.png"));
  EXPECT_FALSE(std::filesystem::exists(Out("crate.png")));
}

// Textures in formats the engine does not read, here BMP, are written as PNG.
TEST_F(ObjConversion, OtherImageFormatsAreWrittenAsPng) {
  Write("in/cube.mtl", "newmtl wood\nKd 1 1 1\nmap_Kd crate.bmp\n");
  Write("in/crate.bmp", testing::BmpBytes(testing::PatternImage(4, 4, false)));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/cube.obj"));
  ASSERT_TRUE(visual);
  EXPECT_EQ(visual->NodeAt(0)->Mesh()->material->slots[0].textureName, u"crate.png");
  const std::optional<std::string> png = testing::FileBytes(Out("crate.png"));
  ASSERT_TRUE(png);
  const DecodeResult decoded =
      DecodeImage({reinterpret_cast<const uint8_t*>(png->data()), png->size()});
  ASSERT_EQ(decoded.status, DecodeStatus::kDecoded);
  EXPECT_EQ(decoded.image.rgba, testing::PatternImage(4, 4, false).rgba);
}

TEST_F(ObjConversion, ZUpModelsAreTurnedSoThatZBecomesY) {
  ConvertOptions options = Options("in/cube.obj");
  options.zUp = true;
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(options);
  ASSERT_TRUE(visual);
  const Point3 up = TransformPoint(visual->NodeAt(0)->Frame().matrix, {0, 0, 1});
  EXPECT_NEAR(up.x, 0.0f, 1e-6f);
  EXPECT_NEAR(up.y, 1.0f, 1e-6f);
  EXPECT_NEAR(up.z, 0.0f, 1e-6f);
  EXPECT_EQ(visual->NodeAt(0)->BindMatrix(), visual->NodeAt(0)->Frame().matrix);
}

}  // namespace
}  // namespace zy
