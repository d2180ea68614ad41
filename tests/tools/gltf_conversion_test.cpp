// glTF models: a textured triangle with an embedded image, the metre as the
// default unit, vertex colours, meshes without coordinates, and node
// transforms flattened into the frames (a mirroring one flips the winding).
#include <gtest/gtest.h>

#include "convert_test_support.hpp"
#include "render/texture/texture_image.hpp"

namespace zy {
namespace {

using testing::ConvertFixture;
using testing::Triangle;
using testing::TriangleDocument;
using testing::VertexAt;

// glTF lengths are metres, and with no scale given the converter multiplies them by this. The unit
// triangle's corner (1, 0, 0) therefore lands at x = 3.28084.
constexpr float kFeetPerMetre = 3.28084f;

TEST_F(ConvertFixture, GltfTriangleIsInFeetWithItsEmbeddedTextureAsPng) {
  Write("in/tri.gltf", testing::EmbeddedTextureDocument("tri_colour"));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/tri.gltf"));
  ASSERT_TRUE(visual);
  ASSERT_EQ(visual->NodeCount(), 1u);
  EXPECT_EQ(visual->NodeAt(0)->Frame().name, u"Tri");
  const CZyMesh& mesh = *visual->NodeAt(0)->Mesh();
  EXPECT_EQ(mesh.vertexCount, 3);
  // Eight floats per vertex: 3 position, 3 normal and 2 texture coordinates, with no colour.
  EXPECT_EQ(mesh.format->stride, 8);
  EXPECT_EQ(mesh.indices.type, kIndexType16);
  EXPECT_EQ(mesh.indices.Count(), 3);
  // No scale option is set, so the metre default applies: the corners (1, 0) and (0, 1) reach
  // 3.28084 on x and y, and z stays 0.
  EXPECT_FLOAT_EQ(mesh.bounds.max.x, kFeetPerMetre);
  EXPECT_FLOAT_EQ(mesh.bounds.max.y, kFeetPerMetre);
  EXPECT_FLOAT_EQ(mesh.bounds.max.z, 0.0f);
  testing::ExpectFrontFacesAlongNormals(mesh, visual->NodeAt(0)->Frame().matrix);
  // glTF's v = 0 is already the top row, as in the engine.
  const std::vector<float> corner = VertexAt(mesh, {0, kFeetPerMetre, 0});
  // Floats 6 and 7 are u and v after the position and normal. The source coordinate (0, 1) passes
  // through with v unflipped.
  ASSERT_EQ(corner.size(), 8u);
  EXPECT_FLOAT_EQ(corner[6], 0.0f);
  EXPECT_FLOAT_EQ(corner[7], 1.0f);

  const ZyMaterial& material = *mesh.material;
  EXPECT_FLOAT_EQ(material.color.diffuse[0], 0.5f);
  EXPECT_FLOAT_EQ(material.color.diffuse[1], 0.25f);
  EXPECT_FLOAT_EQ(material.color.diffuse[2], 1.0f);
  const std::u16string name = material.slots[0].textureName;
  EXPECT_TRUE(name.ends_with(u".png")) << Utf16ToUtf8(name);
  EXPECT_EQ(material.slots[0].coordSet, 0);
  // The embedded image is written into the output folder under the returned name. Decoding it back
  // must give the same 2 x 2 pattern with alpha.
  const std::optional<std::string> png = testing::FileBytes(Out(Utf16ToUtf8(name)));
  ASSERT_TRUE(png);
  const DecodeResult decoded = DecodeImage({reinterpret_cast<const uint8_t*>(png->data()), png->size()});
  ASSERT_EQ(decoded.status, DecodeStatus::kDecoded);
  EXPECT_TRUE(decoded.image.hasAlpha);
  EXPECT_EQ(decoded.image.rgba, testing::PatternImage(2, 2, true).rgba);
}

// A triangle whose base colour texture is the image described by `image`.
std::string ImageDocument(const std::string& image) {
  // Material 0 is attached to the primitive so that the image reaches slot 0.
  return TriangleDocument(Triangle{}, "{\"mesh\":0}",
                          "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorTexture\":"
                          "{\"index\":0}}}],\"textures\":[{\"source\":0}],\"images\":[" + image + "],",
                          0);
}

// The URI is percent-decoded to find "my tex.png" on disk. The texture name given to the engine
// replaces the space with an underscore, while the bytes are copied unchanged.
TEST_F(ConvertFixture, EscapedImageUriFindsItsFile) {
  const std::string png = testing::PngBytes(testing::SolidImage(1, 1, {5, 6, 7, 255}));
  Write("in/my tex.png", png);
  Write("in/tri.gltf", ImageDocument("{\"uri\":\"my%20tex.png\"}"));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/tri.gltf"));
  ASSERT_TRUE(visual);
  EXPECT_EQ(visual->NodeAt(0)->Mesh()->material->slots[0].textureName, u"my_tex.png");
  EXPECT_EQ(testing::FileBytes(Out("my_tex.png")), png);
}

// Two models converted into one texture folder must not overwrite each
// other's unnamed images.
TEST_F(ConvertFixture, UnnamedEmbeddedImageIsNamedAfterTheModel) {
  const std::string png = testing::PngBytes(testing::SolidImage(1, 1, {5, 6, 7, 255}));
  // A data-URI image has neither a name nor a file, so its name is built from the model's stem
  // "boat", "_texture" and the texture index 0.
  Write("in/boat.gltf", ImageDocument("{\"uri\":\"data:image/png;base64," + testing::Base64(png) + "\"}"));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/boat.gltf"));
  ASSERT_TRUE(visual);
  EXPECT_EQ(visual->NodeAt(0)->Mesh()->material->slots[0].textureName, u"boat_texture0.png");
  EXPECT_TRUE(std::filesystem::exists(Out("boat_texture0.png")));
}

// Each row: what the primitive carries, and the layout that follows.
struct LayoutCase {
  // Names the instantiated test.
  const char* what;
  bool uvs;
  bool colours;
  // Expected floats per vertex.
  int stride;
};

class GltfLayout : public ConvertFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GltfLayout, ComponentsFollowTheModel) {
  Triangle t;
  if (!GetParam().uvs) t.uvs.clear();
  if (GetParam().colours) t.colours = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5f};
  Write("in/tri.gltf", TriangleDocument(t, "{\"mesh\":0}"));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/tri.gltf"));
  ASSERT_TRUE(visual);
  const CZyMesh& mesh = *visual->NodeAt(0)->Mesh();
  EXPECT_EQ(mesh.format->texCoordSets, GetParam().uvs ? 1 : 0);
  EXPECT_EQ(mesh.format->colour, GetParam().colours ? 1 : 0);
  EXPECT_EQ(mesh.format->stride, GetParam().stride);
  EXPECT_EQ(mesh.strideBytes, GetParam().stride * 4);
  EXPECT_EQ(mesh.floatCount, 3 * GetParam().stride);
  // Colour is stored between the normal and the coordinates, at floats 6 to 9. The third vertex's
  // RGBA (0, 0, 1, 0.5) therefore puts blue at 8 and alpha at 9, both with and without
  // coordinates.
  if (GetParam().colours) {
    // Colour follows the normal: the blue vertex has alpha 0.5.
    const std::vector<float> blue = VertexAt(mesh, {0, kFeetPerMetre, 0});
    ASSERT_EQ(blue.size(), size_t(GetParam().stride));
    EXPECT_FLOAT_EQ(blue[8], 1.0f);
    EXPECT_FLOAT_EQ(blue[9], 0.5f);
  }
}

// Base stride 6 (position and normal), plus 2 for coordinates and 4 for colour, gives 8, 6, 12 and
// 10. The lambda names each case by `what`.
INSTANTIATE_TEST_SUITE_P(Components, GltfLayout,
                         ::testing::Values(LayoutCase{"plain", true, false, 8},
                                           LayoutCase{"no_uvs", false, false, 6},
                                           LayoutCase{"colours", true, true, 12},
                                           LayoutCase{"colours_no_uvs", false, true, 10}),
                         [](const auto& info) { return std::string(info.param.what); });

// With scale 10, vertex (1, 0, 0) is stored as (10, 0, 0). The turn about Z moves it to (0, 10,
// 0), the child's scaled translation adds (0, 20, 0) and the parent's adds (10, 0, 0), giving (10,
// 30, 0).
TEST_F(ConvertFixture, NodeTransformsAreFlattenedIntoScaledFrames) {
  // A parent moved 1 m along X holding a child moved 2 m along Y and turned
  // 90 degrees about Z, which holds the mesh.
  const std::string nodes =
      "{\"name\":\"Base\",\"translation\":[1,0,0],\"children\":[1]},"
      "{\"name\":\"Arm\",\"translation\":[0,2,0],\"rotation\":[0,0,0.70710678,0.70710678],"
      "\"mesh\":0}";
  Write("in/arm.gltf", TriangleDocument(Triangle{}, nodes));
  ConvertOptions options = Options("in/arm.gltf");
  options.scale = 10.0f;
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(options);
  ASSERT_TRUE(visual);
  ASSERT_EQ(visual->NodeCount(), 1u);  // the mesh-less parent is folded in
  const ZyNode& arm = *visual->NodeAt(0);
  EXPECT_EQ(arm.Frame().name, u"Arm");
  // A flattened root node has no parent name.
  EXPECT_TRUE(arm.Frame().baseName.empty());
  const Point3 tip = TransformPoint(arm.Frame().matrix, {10, 0, 0});  // the vertex at (1, 0, 0)
  EXPECT_NEAR(tip.x, 10.0f, 1e-4f);
  EXPECT_NEAR(tip.y, 30.0f, 1e-4f);
  EXPECT_NEAR(tip.z, 0.0f, 1e-4f);
  // The bind pose is the flattened placement itself.
  EXPECT_EQ(arm.BindMatrix(), arm.Frame().matrix);
  // The visual's bounds exceed the placed tip's y of 30 by 0.1.
  EXPECT_NEAR(visual->bounds.max.y, 30.1f, 1e-4f);
}

// Scale -1 on X mirrors the node, which would turn the triangle's front away from its normal
// unless the converter reverses the winding.
TEST_F(ConvertFixture, MirroringNodeKeepsFrontFacesOutward) {
  Write("in/mirror.gltf", TriangleDocument(Triangle{}, "{\"name\":\"M\",\"scale\":[-1,1,1],\"mesh\":0}"));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/mirror.gltf"));
  ASSERT_TRUE(visual);
  testing::ExpectFrontFacesAlongNormals(*visual->NodeAt(0)->Mesh(), visual->NodeAt(0)->Frame().matrix);
}

// A mesh used by two nodes becomes two engine nodes, and their shared name "Leg" is made distinct.
TEST_F(ConvertFixture, OneMeshUsedTwiceGivesTwoNodesWithDistinctNames) {
  const std::string nodes =
      "{\"name\":\"Pair\",\"children\":[1,2]},"
      "{\"name\":\"Leg\",\"translation\":[-1,0,0],\"mesh\":0},"
      "{\"name\":\"Leg\",\"translation\":[1,0,0],\"mesh\":0}";
  Write("in/pair.gltf", TriangleDocument(Triangle{}, nodes));
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(Options("in/pair.gltf"));
  ASSERT_TRUE(visual);
  ASSERT_EQ(visual->NodeCount(), 2u);
  EXPECT_NE(visual->NodeAt(0)->Frame().name, visual->NodeAt(1)->Frame().name);
  // Element 12 holds the X translation: -1 m becomes -3.28084 ft.
  EXPECT_NEAR(visual->NodeAt(0)->Frame().matrix[12], -kFeetPerMetre, 1e-4f);
  EXPECT_NEAR(visual->NodeAt(1)->Frame().matrix[12], kFeetPerMetre, 1e-4f);
}

}  // namespace
}  // namespace zy
