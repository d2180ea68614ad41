// Queueing meshes: what is filtered, how far an item is, and what level of
// detail, placement and fade do to the items that reach the queues.
#include "render/frame/scene_queue.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/gl/gl_state_cache.hpp"
#include "scene/records/visual.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::At;
using testing::OneTriangleMesh;

class SceneQueueTest : public ::testing::Test {
 protected:
  SceneQueueTest() { scene.SetView(ViewFromCamera(At(0, 0, 0))); }
  std::vector<const RenderItem*> Items() const {
    std::vector<const RenderItem*> items;
    queue.ForEachOpaque([&](const RenderItem& i) { items.push_back(&i); });
    queue.ForEachTransparent([&](const RenderItem& i) { items.push_back(&i); });
    return items;
  }

  testing::QueueRig rig;
  RenderItemPool& pool = rig.pool;
  RenderQueue& queue = rig.queue;
  FrameLights& lights = rig.lights;
  GlStateCache& cache = rig.cache;
  SceneQueue& scene = rig.scene;
  std::unique_ptr<CZyMesh> mesh = OneTriangleMesh();
};

TEST_F(SceneQueueTest, DistanceIsDepthAlongTheView) {
  ASSERT_TRUE(scene.QueueMesh(*mesh, At(30, 0, -40)));
  EXPECT_FLOAT_EQ(Items().at(0)->distance, 40.0f);
  // A reference point replaces the position for the distance only.
  queue.Clear();
  pool.Reset();
  MeshQueueOptions options;
  options.referencePoint = Point3{0, 0, -7};
  ASSERT_TRUE(scene.QueueMesh(*mesh, At(30, 0, -40), options));
  EXPECT_FLOAT_EQ(Items().at(0)->distance, 7.0f);
  EXPECT_EQ(Items().at(0)->world[12], 30.0f);
}

TEST_F(SceneQueueTest, HiddenMeshesAndOtherShadowStatesAreNotQueued) {
  mesh->hidden = 1;
  EXPECT_FALSE(scene.QueueMesh(*mesh, At(0, 0, -5)));
  mesh->hidden = 0;
  cache.SetShadowPassState(2);
  MeshQueueOptions caster;
  caster.shadowState = 2;
  EXPECT_FALSE(scene.QueueMesh(*mesh, At(0, 0, -5)));
  EXPECT_TRUE(scene.QueueMesh(*mesh, At(0, 0, -5), caster));
  EXPECT_EQ(queue.Size(), 1u);
}

TEST_F(SceneQueueTest, FadingOpaqueItemMovesToTheTransparentPass) {
  mesh->material->fadeStart = 10;
  mesh->material->fadeEnd = 20;
  ASSERT_TRUE(scene.QueueMesh(*mesh, At(0, 0, -15)));
  const RenderItem& item = *Items().at(0);
  EXPECT_EQ(item.blendMode, kBlendModeAlpha);
  EXPECT_FALSE(item.Opaque());
  EXPECT_FLOAT_EQ(item.color.diffuse[3], 0.5f);
  EXPECT_FALSE(scene.QueueMesh(*mesh, At(0, 0, -25)));  // faded out
  EXPECT_EQ(pool.Used(), 1u);                           // its item went back
}

TEST_F(SceneQueueTest, FollowCameraTakesTheCameraPosition) {
  scene.SetView(ViewFromCamera(At(5, 6, 7)));
  mesh->followCamera = 1;
  scene.QueueMesh(*mesh, At(100, 200, 300));
  mesh->followCamera = 2;
  scene.QueueMesh(*mesh, At(100, 200, 300));
  const auto items = Items();
  ASSERT_EQ(items.size(), 2u);
  std::vector<std::array<float, 3>> positions;
  for (const RenderItem* i : items) positions.push_back({i->world[12], i->world[13], i->world[14]});
  EXPECT_NE(std::find(positions.begin(), positions.end(), std::array<float, 3>{5, 200, 7}),
            positions.end());
  EXPECT_NE(std::find(positions.begin(), positions.end(), std::array<float, 3>{5, 6, 7}),
            positions.end());
}

// Level 1 fading in beside the mesh: two items, both alpha references
// lowered; the first level is billboarded towards the camera.
TEST_F(SceneQueueTest, CrossFadeQueuesBothLevels) {
  mesh->lodType = 1;
  mesh->billboardFirstLevel = 1;
  auto level = OneTriangleMesh();
  level->bounds = ZyBox({-50, -1, -1}, {50, 1, 1});
  CZyMesh* coarse = level.get();
  mesh->subMeshes.push_back(std::move(level));
  ASSERT_TRUE(scene.QueueMesh(*mesh, At(50, 0, 0)));  // straight-line distance 50
  const auto items = Items();
  ASSERT_EQ(items.size(), 2u);
  const RenderItem* fine = items[0]->mesh == mesh.get() ? items[0] : items[1];
  const RenderItem* fading = items[0]->mesh == coarse ? items[0] : items[1];
  EXPECT_FLOAT_EQ(fine->distance, 50.0f);
  EXPECT_FLOAT_EQ(fine->color.alphaReference, 1.0f - 0.125f);    // b = 0.5
  EXPECT_FLOAT_EQ(fading->color.alphaReference, 1.0f - 0.125f);  // (1 - b) = 0.5
  // Forward (z axis) from the camera towards the item: +x.
  EXPECT_NEAR(fading->world[8], 1.0f, 1e-6f);
  EXPECT_NEAR(fading->world[10], 0.0f, 1e-6f);
  EXPECT_EQ(fine->world[8], 0.0f);  // only the first level turns
}

TEST_F(SceneQueueTest, VisualNodesCountDownTheirBucket) {
  ZyVisual visual(u"v");
  for (int i = 0; i < 3; ++i) {
    auto node = std::make_unique<ZyNode>();
    node->SetMesh(std::shared_ptr<CZyMesh>(OneTriangleMesh()));
    node->worldMatrix = At(0, 0, -float(i + 1));
    visual.AppendNode(std::move(node));
  }
  scene.QueueVisual(visual);
  std::vector<float> order;
  queue.ForEachOpaque([&](const RenderItem& i) { order.push_back(i.distance); });
  // Node counters 2, 1, 0: buckets 998, 999, 1000, drawn in that order.
  EXPECT_EQ(order, (std::vector<float>{1, 2, 3}));
}

}  // namespace
}  // namespace zy
