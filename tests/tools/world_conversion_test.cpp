// A model written as a world file (".zyx"): the file reads back through the
// engine's world file reader as one world object per node mesh, named,
// placed and bounded as the model places them, drawn always or through
// regions as the options say, with an octree a downward ray finds the
// floor in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/file_io.hpp"
#include "convert_test_support.hpp"
#include "scene/world/world_file.hpp"
#include "tools/dvb_convert/world_builder.hpp"

namespace zy {
namespace {

using testing::ConvertFixture;

// A textured floor quad, 10 x 10 units facing up (mesh 0, material 0 with
// the embedded image "grass"), and a unit cube from (0, 0, 0) to (1, 1, 1)
// without a material (mesh 1); `nodes` places them.
std::string FloorAndBlocksDocument(const std::string& nodes) {
  testing::GltfWriter gltf;
  const int floor_positions =
      gltf.AddFloats({-5, 0, 5, 5, 0, 5, 5, 0, -5, -5, 0, -5}, "VEC3", 3);
  const int floor_normals = gltf.AddFloats({0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, "VEC3", 3);
  const int floor_uvs = gltf.AddFloats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2", 2);
  const int floor_indices = gltf.AddIndices({0, 1, 2, 0, 2, 3});
  const int cube_positions = gltf.AddFloats(
      {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1}, "VEC3", 3);
  // Corner i is at (i & 1, i & 2, i & 4); every face counter-clockwise from outside.
  const int cube_indices = gltf.AddIndices({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2,
                                            1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3});
  const int image = gltf.AddImageBytes(testing::PngBytes(testing::PatternImage(2, 2, false)));
  const auto n = [](int value) { return std::to_string(value); };
  return gltf.Json(
      "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[" + nodes + "],"
      "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" + n(floor_positions) +
      ",\"NORMAL\":" + n(floor_normals) + ",\"TEXCOORD_0\":" + n(floor_uvs) +
      "},\"indices\":" + n(floor_indices) + ",\"material\":0}]},"
      "{\"primitives\":[{\"attributes\":{\"POSITION\":" + n(cube_positions) +
      "},\"indices\":" + n(cube_indices) + "}]}],"
      "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0}}}],"
      "\"textures\":[{\"source\":0}],"
      "\"images\":[{\"name\":\"grass\",\"bufferView\":" + n(image) + ",\"mimeType\":\"image/png\"}],");
}

// The floor one unit down; a block turned a quarter about Y; a second
// block whose name differs from the first in letter case only.
constexpr char kSceneNodes[] =
    "{\"name\":\"Scene\",\"children\":[1,2,3]},"
    "{\"name\":\"Floor\",\"translation\":[0,-1,0],\"mesh\":0},"
    "{\"name\":\"Block\",\"translation\":[3,0,-4],\"rotation\":[0,0.70710678,0,0.70710678],\"mesh\":1},"
    "{\"name\":\"block\",\"translation\":[-3,0,-4],\"mesh\":1}";

void ExpectPoint(Point3 actual, Point3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

void ExpectBox(const ZyBox& actual, const ZyBox& expected, const char* what) {
  ExpectPoint(actual.min, expected.min, what);
  ExpectPoint(actual.max, expected.max, what);
}

class WorldConversion : public ConvertFixture {
 protected:
  // Converts the model to "out/world.zyx" with the options given, reads
  // the file back and puts it in place as the engine does on loading.
  void ConvertAndLoad(const std::string& nodes, float scale, std::optional<float> margin,
                      const std::string& folder = "") {
    Write("in/scene.gltf", FloorAndBlocksDocument(nodes));
    ConvertOptions options = Options("in/scene.gltf", "out/world.zyx");
    options.scale = scale;
    options.regionMargin = margin;
    options.folder = folder;
    ASSERT_TRUE(ConvertModel(options));
    ZyFileIO in;
    ASSERT_TRUE(in.Open(nullptr, true, Utf8ToUtf16(options.output.string()), ZyFileIO::kRead));
    ZyWorldFile file;
    ASSERT_TRUE(ReadWorldFile(in, file));
    EXPECT_EQ(in.Remaining(), 0u) << "the reader took the whole file";
    ASSERT_TRUE(file.tree);
    m_world.Replace(std::move(file.objects), std::move(file.tree));
  }

  const ZyWorldObject& Object(std::u16string_view name) {
    const ZyWorldObject* object = m_world.FindByName(name);
    if (!object) ADD_FAILURE() << "no object " << Utf16ToUtf8(std::u16string(name));
    static const ZyWorldObject kNone;
    return object ? *object : kNone;
  }

  // The owner and height of the first triangle a ray straight down at
  // (x, z) meets, from 50 feet above to 50 below.
  std::optional<std::pair<int32_t, float>> DownwardHit(float x, float z) const {
    const std::optional<OctRayHit> hit = m_world.Tree()->RayCast({x, 50, z}, {x, -50, z});
    if (!hit) return std::nullopt;
    return std::make_pair(hit->owner, hit->point.y);
  }

  ZyWorldData m_world;
};

TEST_F(WorldConversion, ObjectsAreTheNodesPlacedScaledAndAlwaysDrawn) {
  ASSERT_NO_FATAL_FAILURE(ConvertAndLoad(kSceneNodes, 2.0f, std::nullopt));
  ASSERT_EQ(m_world.Count(), 3u);
  const ZyWorldObject& floor = Object(u"Floor");
  const ZyWorldObject& block = Object(u"Block");
  const ZyWorldObject& second = Object(u"block_1");
  EXPECT_EQ(floor.Name(), u"Floor");
  EXPECT_EQ(block.Name(), u"Block");
  EXPECT_EQ(second.Name(), u"block_1");
  EXPECT_EQ(floor.id, 1);
  EXPECT_EQ(block.id, 2);
  EXPECT_EQ(second.id, 3);

  // Translations in feet (twice the model's units), rotations as modelled.
  Matrix4 floor_matrix = kIdentityMatrix4;
  floor_matrix[13] = -2.0f;
  EXPECT_EQ(floor.Matrix(), floor_matrix);
  ExpectPoint(TransformPoint(block.Matrix(), {1, 0, 0}), {6, 0, -9}, "block's +X turned to -Z");
  ExpectPoint(TransformPoint(block.Matrix(), {0, 0, 1}), {7, 0, -8}, "block's +Z turned to +X");
  ExpectPoint(TransformPoint(second.Matrix(), {0, 0, 0}), {-6, 0, -8}, "second block");

  ExpectBox(floor.bounds, ZyBox({-10, -2, -10}, {10, -2, 10}), "floor bounds");
  ExpectBox(block.bounds, ZyBox({6, 0, -10}, {8, 2, -8}), "block bounds");
  ExpectBox(second.bounds, ZyBox({-6, 0, -8}, {-4, 2, -6}), "second block bounds");

  for (const ZyWorldObject* object : {&floor, &block, &second}) {
    EXPECT_EQ(object->alwaysDrawnClass, 1) << Utf16ToUtf8(object->Name());
    EXPECT_TRUE(RegionIsEmpty(object->region)) << Utf16ToUtf8(object->Name());
    EXPECT_EQ(object->folder, u"");
    EXPECT_EQ(object->referenceBase, 0);
    ASSERT_TRUE(object->mesh);
  }
  EXPECT_EQ(m_world.AlwaysDrawn().size(), 3u);

  // The meshes as for a visual file: the floor's texture written beside the world.
  EXPECT_EQ(floor.mesh->material->slots[0].textureName, u"grass.png");
  EXPECT_TRUE(std::filesystem::exists(Out("grass.png")));
  EXPECT_EQ(block.mesh->material->slots[0].textureName, u"");
  EXPECT_EQ(floor.mesh->indices.Count(), 6);
  EXPECT_EQ(block.mesh->indices.Count(), 36);
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"in/scene.gltf", "out/world.zyx", "out/grass.png"}));
}

TEST_F(WorldConversion, ADownwardRayFindsTheFloorAndTheBlocksInTheOctree) {
  ASSERT_NO_FATAL_FAILURE(ConvertAndLoad(kSceneNodes, 2.0f, std::nullopt));
  ExpectBox(m_world.Tree()->Box(), ZyBox({-2000, -2000, -2000}, {2000, 2000, 2000}), "octree");
  const struct {
    float x, z;
    int32_t owner;
    float y;
  } rays[] = {{1, 1, 1, -2}, {-9.5f, 9.5f, 1, -2}, {7, -9, 2, 2}, {-5, -7, 3, 2}};
  for (const auto& ray : rays) {
    const auto hit = DownwardHit(ray.x, ray.z);
    ASSERT_TRUE(hit) << ray.x << ", " << ray.z;
    EXPECT_EQ(hit->first, ray.owner) << ray.x << ", " << ray.z;
    EXPECT_NEAR(hit->second, ray.y, 1e-4f) << ray.x << ", " << ray.z;
  }
  EXPECT_FALSE(DownwardHit(12, 0)) << "beside the floor";
}

TEST_F(WorldConversion, ARegionMarginDrawsObjectsThroughTheirRegions) {
  ASSERT_NO_FATAL_FAILURE(ConvertAndLoad(kSceneNodes, 2.0f, 5.0f, "Town/Square"));
  ASSERT_EQ(m_world.Count(), 3u);
  EXPECT_TRUE(m_world.AlwaysDrawn().empty());
  const struct {
    const char16_t* name;
    ZyBox region;
    Point3 inside;
  } cases[] = {{u"Floor", ZyBox({-15, -7, -15}, {15, 3, 15}), {14, 2, 14}},
               {u"Block", ZyBox({1, -5, -15}, {13, 7, -3}), {12, 6, -4}},
               {u"block_1", ZyBox({-11, -5, -13}, {1, 7, -1}), {-10, -4, -2}}};
  for (const auto& c : cases) {
    const ZyWorldObject& object = Object(c.name);
    EXPECT_EQ(object.alwaysDrawnClass, 0) << Utf16ToUtf8(c.name);
    EXPECT_EQ(object.folder, u"Town/Square");
    ExpectBox(object.region, c.region, "region");
    const std::vector<int32_t>& listed = m_world.Tree()->ObjectsAt(c.inside);
    EXPECT_NE(std::find(listed.begin(), listed.end(), object.id), listed.end()) << Utf16ToUtf8(c.name);
  }
  EXPECT_EQ(DownwardHit(0, 0)->first, 1) << "the triangles are there as without regions";
}

// A block 1200 units (2400 feet) away does not fit in the smallest tree:
// the tree grows by doubling until it holds it, and the block's
// triangles are found out there.
TEST_F(WorldConversion, TheOctreeGrowsToHoldFarObjects) {
  ASSERT_NO_FATAL_FAILURE(ConvertAndLoad(
      "{\"name\":\"Scene\",\"children\":[1,2]},{\"name\":\"Floor\",\"mesh\":0},"
      "{\"name\":\"Far\",\"translation\":[0,0,-1200],\"mesh\":1}",
      2.0f, std::nullopt));
  ExpectBox(m_world.Tree()->Box(), ZyBox({-4000, -4000, -4000}, {4000, 4000, 4000}), "octree");
  const auto hit = DownwardHit(1, -2399);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->first, 2);
  EXPECT_NEAR(hit->second, 2.0f, 1e-4f);
}

TEST(OctTreeHalfSize, IsTheSmallestDoublingOf2000ThatHoldsEveryBox) {
  const float inf = INFINITY;
  const struct {
    std::vector<ZyBox> boxes;
    std::optional<float> half;
  } cases[] = {
      {{}, 2000.0f},
      {{ZyBox({-1, -1, -1}, {1, 1, 1})}, 2000.0f},
      {{ZyBox({-2000, -2000, -2000}, {2000, 2000, 2000})}, 2000.0f},
      {{ZyBox({0, 0, 0}, {2000.5f, 0, 0})}, 4000.0f},
      {{ZyBox({0, 0, 0}, {1, 1, 1}), ZyBox({0, -9000, 0}, {0, 0, 0})}, 16000.0f},
      {{ZyBox({0, 0, 0}, {1, 1, inf})}, std::nullopt},
      {{ZyBox({0, 0, 0}, {1, 1, NAN})}, std::nullopt},
      {{ZyBox({0, 0, 0}, {1, 1, 3.4e38f})}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OctTreeHalfSizeFor(c.boxes), c.half) << c.boxes.size();
  }
}

// A region margin cannot give a region to an object with no extent in x
// and y (its region would be empty): it stays always drawn.
TEST(WorldBuilder, AnObjectWithoutExtentKeepsItsClassUnderARegionMargin) {
  ZyVisual visual(u"v");
  auto mesh = std::make_shared<CZyMesh>();
  mesh->bounds = ZyBox({0, 0, 0}, {0, 0, 4});
  auto node = std::make_unique<ZyNode>();
  node->Frame().name = u"Pole";
  node->SetMesh(mesh);
  visual.AppendNode(std::move(node));
  WorldSettings settings;
  settings.regionMargin = 0.0f;
  const std::unique_ptr<ZyWorldData> world = BuildWorld(visual, settings);
  ASSERT_TRUE(world);
  const ZyWorldObject* pole = world->FindByName(u"pole");
  ASSERT_TRUE(pole);
  EXPECT_EQ(pole->alwaysDrawnClass, 1);
  EXPECT_TRUE(RegionIsEmpty(pole->region));
}

TEST_F(ConvertFixture, AWorldThatCannotBeBuiltLeavesNoFile) {
  Write("in/m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                    "usemtl m\nf 1/1 2/2 3/3\n");
  Write("in/m.mtl", "newmtl m\nmap_Kd gone.png\n");
  const ConvertOptions options = Options("in/m.obj", "out/world.zyx");
  EXPECT_FALSE(ConvertModel(options));
  EXPECT_TRUE(m_log.AnyStartsWith(u"ExportTexture cannot find texture:"));
  EXPECT_FALSE(std::filesystem::exists(options.output));

  Write("in/m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  m_scratch.MakeFolder("out/world.zyx");
  EXPECT_FALSE(ConvertModel(options));
  EXPECT_TRUE(m_log.AnyStartsWith(u"ConvertModel cannot write world file:"));
}

}  // namespace
}  // namespace zy
