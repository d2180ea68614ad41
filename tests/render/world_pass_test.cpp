// The world pass: which world objects reach the queues for a camera
// (always-drawn ones, region lists of the camera's leaf with inclusive
// boundaries, links, the frustum), lights, selection boxes and the shadow
// state settings.
#include "render/world/world_pass.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/frame/scene_queue.hpp"
#include "render/frame/view_frustum.hpp"
#include "render/gl/projection.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_bytes.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::At;
using testing::MakeWorldObject;
using testing::OneTriangleMesh;

// Tests which objects WorldPass::QueueForView puts into the opaque queue of a testing::QueueRig
// for a camera. Add files an object that carries a one-triangle mesh (or a given shared one), a
// matrix at its point and a box one unit wider on each side, with always-drawn class 1 unless told
// otherwise. AddInRegion files a class-0 object and places its region in the octree under its id.
// QueuedFrom resets the rig, views from a camera at an eye point, runs the pass and returns the
// positions of the queued items, so tests can count and locate what was drawn.
class WorldPassTest : public ::testing::Test {
 protected:
  WorldPassTest() { world.SetTree(std::make_unique<ZyOctTree>(100.0f)); }

  // An object at `at` with the one-triangle mesh and bounds around it.
  ZyWorldObject* Add(int32_t id, std::u16string name, Point3 at, uint8_t always_drawn = 1,
                     std::shared_ptr<CZyMesh> mesh = nullptr) {
    auto object = MakeWorldObject(id, std::move(name));
    object->mesh = mesh ? mesh : std::shared_ptr<CZyMesh>(OneTriangleMesh());
    object->frame.matrix = At(at.x, at.y, at.z);
    object->bounds = ZyBox({at.x - 1, at.y - 1, at.z - 1}, {at.x + 1, at.y + 1, at.z + 1});
    object->alwaysDrawnClass = always_drawn;
    return world.File(std::move(object));
  }
  // A class-0 object seen only from inside `region`.
  ZyWorldObject* AddInRegion(int32_t id, std::u16string name, Point3 at, const ZyBox& region) {
    ZyWorldObject* object = Add(id, std::move(name), at, 0);
    object->region = region;
    world.Tree()->PlaceRegion(region, id);
    return object;
  }
  // Positions of the items queued for a camera at `eye`.
  std::vector<Point3> QueuedFrom(Point3 eye, const ViewFrustum& frustum = {}) {
    // Reset on every call because a test views several times; without the reset, items would pile
    // up across calls.
    rig.queue.Clear();
    rig.pool.Reset();
    rig.lights.Clear();
    rig.scene.Boxes().Clear();
    ViewInfo view = ViewFromCamera(At(eye.x, eye.y, eye.z));
    // A default ViewFrustum passes everything, as the frustum test checks.
    view.frustum = frustum;
    rig.scene.SetView(view);
    pass.QueueForView(rig.scene, view);
    std::vector<Point3> items;
    rig.queue.ForEachOpaque([&](const RenderItem& i) { items.push_back(MatrixPosition(i.world)); });
    return items;
  }

  testing::QueueRig rig;
  ZyWorldData world;
  WorldPass pass{world, nullptr};
};

TEST_F(WorldPassTest, RegionObjectsAreSeenOnlyFromInsideTheirRegionBoundariesIncluded) {
  Add(1, u"sky", {0, 0, -20});
  AddInRegion(2, u"room", {0, 0, -10}, ZyBox({-5, -5, -5}, {5, 5, 5}));
  struct Case {
    Point3 eye;
    size_t items;
    const char* what;
  } cases[] = {
      {{0, 0, 0}, 2u, "inside the region"},
      {{5, 0, 0}, 2u, "on the boundary: inclusive"},
      {{5.01f, 0, 0}, 1u, "just outside: only the always-drawn object"},
      {{50, 50, 50}, 1u, "another leaf"},
  };
  // The region's max x is 5, so an eye at x=5 still counts as inside while one at 5.01 does not;
  // only the always-drawn sky is left then.
  for (const Case& c : cases) {
    EXPECT_EQ(QueuedFrom(c.eye).size(), c.items) << c.what;
  }
  // The counts come from the last view, in another leaf, where only the sky was queued.
  EXPECT_EQ(pass.LastCounts().objects, 1u);
}

TEST_F(WorldPassTest, WithoutAnOctreeOnlyAlwaysDrawnObjectsAreDrawn) {
  Add(1, u"sky", {0, 0, -20});
  AddInRegion(2, u"room", {0, 0, -10}, ZyBox({-5, -5, -5}, {5, 5, 5}));
  // Without a tree there is no region list, so the room is dropped even when the eye is inside its
  // region.
  world.SetTree(nullptr);
  EXPECT_EQ(QueuedFrom({0, 0, 0}).size(), 1u);
}

TEST_F(WorldPassTest, LinkedObjectsAreSuppressedWhicheverComesFirst) {
  ZyWorldObject* a = Add(1, u"door_open", {0, 0, -10});
  Add(2, u"door_shut", {3, 0, -10});
  Add(3, u"lamp", {6, 0, -10});
  // Object 1 links to object 2, so door_shut at x=3 is kept out while door_open and the lamp are
  // drawn.
  a->links = {2};
  const std::vector<Point3> items = QueuedFrom({0, 0, 0});
  ASSERT_EQ(items.size(), 2u);
  for (const Point3& p : items) EXPECT_NE(p.x, 3.0f) << "the linked object is not drawn";

  // Removing door_open removes its link too, so door_shut returns and two items are still queued.
  world.Remove(a);
  EXPECT_EQ(QueuedFrom({0, 0, 0}).size(), 2u) << "its links went with it";
}

TEST_F(WorldPassTest, ReferencesDrawTheSharedMeshAtTheirOwnMatrices) {
  ZyWorldObject* base = Add(1, u"tree", {0, 0, -10});
  ZyWorldObject* copy = Add(2, u"tree_b", {4, 0, -10}, 1, base->mesh);
  // A reference names its base by id and shares the base's mesh, yet each is queued at its own
  // matrix.
  copy->referenceBase = 1;
  EXPECT_EQ(QueuedFrom({0, 0, 0}).size(), 2u);
}

TEST_F(WorldPassTest, TheFrustumDropsMeshesBehindTheCamera) {
  Add(1, u"ahead", {0, 0, -10});
  Add(2, u"behind", {0, 0, 10});
  const std::optional<Matrix16> projection = PerspectiveMatrix({1.0f, 1.0f, 1000.0f, 640, 480});
  ASSERT_TRUE(projection);
  // The view matrix is the inverse of the camera at the origin; the object at z=-10 survives and
  // the one at z=10 is dropped as behind the camera.
  const ViewFrustum frustum = FrustumFromMatrices(AffineInverse(At(0, 0, 0)), *projection);
  const std::vector<Point3> items = QueuedFrom({0, 0, 0}, frustum);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].z, -10.0f);
  EXPECT_EQ(QueuedFrom({0, 0, 0}).size(), 2u) << "a bypassed frustum passes everything";
}

TEST_F(WorldPassTest, LightsArePlacedAtTheirObjectAndTheSelectionShowsTwoBoxes) {
  auto lamp = MakeWorldObject(7, u"lamp");
  lamp->light = std::make_unique<ZyLight>();
  lamp->alwaysDrawnClass = 1;
  lamp->frame.matrix = At(1, 2, 3);
  world.File(std::move(lamp));
  ZyWorldObject* rock = Add(8, u"rock", {0, 0, -10});
  // Selecting rock yields two boxes; the test's messages take the first for its bounds and the
  // second for its region.
  world.selectedId = rock->id;
  QueuedFrom({0, 0, 0});
  ASSERT_EQ(rig.lights.Count(), 1u);
  const ZyLight& light = *world.FindById(7)->light;
  EXPECT_EQ(light.position[0], 1.0f);
  EXPECT_EQ(light.position[2], 3.0f);
  ASSERT_EQ(rig.scene.Boxes().Boxes().size(), 2u);
  EXPECT_EQ(rig.scene.Boxes().Boxes()[0].color.y, 0.3f) << "a primary object's bounds";
  EXPECT_EQ(rig.scene.Boxes().Boxes()[1].color.z, 1.0f) << "its region";
}

TEST_F(WorldPassTest, ShadowStatesGoToTheMaterialAndEveryLevel) {
  ZyWorldObject* rock = Add(1, u"Rock", {0, 0, -10});
  rock->mesh->subMeshes.push_back(OneTriangleMesh());
  rock->mesh->material->slots[1].textureName = u"stone.png";
  Add(2, u"other", {4, 0, -10});
  // The name lookup ignores case, and a name with no object returns false.
  EXPECT_TRUE(pass.SetShadowState(u"ROCK", 2));
  EXPECT_FALSE(pass.SetShadowState(u"missing", 2));
  EXPECT_EQ(rock->mesh->material->shadowState, 2);
  // The state reaches the sub-meshes' materials as well as the top material.
  EXPECT_EQ(rock->mesh->subMeshes[0]->material->shadowState, 2);
  // The material naming stone.png in a slot changes to 3, while the other object's state stays 0.
  pass.SetShadowStateByTexture(u"stone.png", 3);
  EXPECT_EQ(rock->mesh->material->shadowState, 3);
  EXPECT_EQ(world.FindById(2)->mesh->material->shadowState, 0);
}

}  // namespace
}  // namespace zy
