// Nodes and frames inside a visual: linking by base name while a visual is
// read, unlinking when either side goes, instances sharing mesh and channels,
// the inverse bind matrix, and the bounds recomputed before writing.
#include <gtest/gtest.h>

#include <memory>

#include "scene/records/visual.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::NodeRecord;
using testing::RecordBytes;

// "Hatch" names base "Later", but "Later" is the fifth node, read after it. So only Turret and Gun
// get parents, Hull has one linked child, and five nodes leave NextIndex at 5.
TEST(SceneGraph, ReadingLinksEachFrameToAnEarlierNodeOfItsBaseName) {
  const RecordBytes bytes = testing::VisualRecord(
      1, u"Tank",
      {NodeRecord(u"", u"Hull"), NodeRecord(u"Hull", u"Turret"), NodeRecord(u"Turret", u"Gun"),
       NodeRecord(u"Later", u"Hatch"), NodeRecord(u"", u"Later")});
  ZyVisual visual;
  ASSERT_TRUE(testing::ReadRecord(visual, bytes));
  ZyNode* hull = visual.FindNode(u"Hull");
  ZyNode* turret = visual.FindNode(u"Turret");
  ZyNode* gun = visual.FindNode(u"Gun");
  ASSERT_TRUE(hull && turret && gun);
  EXPECT_EQ(turret->Frame().Parent(), &hull->Frame());
  EXPECT_EQ(gun->Frame().Parent(), &turret->Frame());
  ASSERT_EQ(hull->Frame().Linked().size(), 1u);
  EXPECT_EQ(hull->Frame().Linked()[0], &turret->Frame());
  EXPECT_EQ(turret->Frame().Owner(), turret);
  // Only nodes read before it can be a base.
  EXPECT_EQ(visual.FindNode(u"Hatch")->Frame().Parent(), nullptr);
  EXPECT_EQ(visual.NodeAt(3)->index, 3);
  EXPECT_EQ(visual.NextIndex(), 5);
}

// LinkTo copies the parent's name into baseName. Destroying a child removes it from its parent's
// Linked list, and destroying the parent clears the child's Parent.
TEST(SceneGraph, DestroyingEitherSideUnlinks) {
  auto parent = std::make_unique<ZyFrame>();
  parent->name = u"Root";
  ZyFrame child;
  auto other = std::make_unique<ZyFrame>();
  child.LinkTo(*parent);
  EXPECT_EQ(child.baseName, u"Root");
  other->LinkTo(child);
  other.reset();
  EXPECT_TRUE(child.Linked().empty());
  parent.reset();
  EXPECT_EQ(child.Parent(), nullptr);
}

// b is linked to a first. a -> b would then close a loop and a -> a is a loop itself, so both
// calls leave a without a parent.
TEST(SceneGraph, LinksThatWouldLoopAreRefused) {
  ZyFrame a;
  ZyFrame b;
  b.LinkTo(a);
  a.LinkTo(b);
  a.LinkTo(a);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
}

// Lookup here is case-sensitive, so "wheel" finds nothing.
TEST(SceneGraph, FindNodeTakesTheFirstOfEqualNames) {
  ZyVisual visual;
  for (int i = 0; i < 2; ++i) {
    auto node = std::make_unique<ZyNode>();
    node->Frame().name = u"Wheel";
    visual.AppendNode(std::move(node));
  }
  EXPECT_EQ(visual.FindNode(u"Wheel"), visual.NodeAt(0));
  EXPECT_EQ(visual.FindNode(u"wheel"), nullptr);
}

// An instance points to the same mesh and channel objects as the original. After the visual is
// destroyed the instance is the mesh's only owner (use_count 1), and the channel is still there.
TEST(SceneGraph, InstancesShareMeshAndChannelsAndOutliveTheirVisual) {
  auto visual = std::make_unique<ZyVisual>(u"Bird");
  auto node = std::make_unique<ZyNode>();
  node->Frame().name = u"Wing";
  node->scaleFactor = 3.0f;
  node->SetMesh(std::make_shared<CZyMesh>());
  auto flap = std::make_unique<ZyAnimationChannel>();
  flap->name = u"Flap";
  node->AddChannel(std::move(flap));
  ZyNode* original = visual->AppendNode(std::move(node));

  std::unique_ptr<ZyNode> instance = original->MakeInstance();
  EXPECT_TRUE(instance->IsShared());
  EXPECT_FALSE(original->IsShared());
  EXPECT_EQ(instance->Mesh(), original->Mesh());
  EXPECT_EQ(instance->FindChannel(u"Flap"), original->FindChannel(u"Flap"));
  EXPECT_EQ(instance->Frame().name, u"Wing");
  EXPECT_EQ(instance->scaleFactor, 3.0f);

  visual.reset();
  ASSERT_NE(instance->Mesh(), nullptr);
  EXPECT_EQ(instance->Mesh().use_count(), 1);
  EXPECT_NE(instance->FindChannel(u"Flap"), nullptr);
}

TEST(SceneGraph, ReadingComputesTheInverseBindMatrix) {
  // Scale 2, then move by (1, 2, 3).
  const testing::Floats16 bind = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
  ZyNode node;
  ASSERT_TRUE(testing::ReadRecord(node, NodeRecord(u"", u"Arm", {}, bind)));
  const Point3 back =
      TransformPoint(node.InverseBindMatrix(), TransformPoint(node.BindMatrix(), {5, -1, 2}));
  EXPECT_NEAR(back.x, 5.0f, 1e-5);
  EXPECT_NEAR(back.y, -1.0f, 1e-5);
  EXPECT_NEAR(back.z, 2.0f, 1e-5);
  // A singular bind pose gives the identity instead of infinities.
  ASSERT_TRUE(testing::ReadRecord(node, NodeRecord(u"", u"Arm", {}, testing::Floats16{})));
  EXPECT_EQ(node.InverseBindMatrix(), kIdentityMatrix4);
}

// Each unit box is stretched to y +/-2 and moved along x. The union is x -1..11, y -2..2, z -1..1,
// and the expected bounds are 0.1 wider on every side. The bounds are checked only after
// WrittenBytes, which runs the write.
TEST(SceneGraph, WritingRecomputesTheBoundsFromPlacedMeshes) {
  ZyVisual visual;
  for (float x : {0.0f, 10.0f}) {
    auto node = std::make_unique<ZyNode>();
    auto mesh = std::make_shared<CZyMesh>();
    mesh->bounds = ZyBox({-1, -1, -1}, {1, 1, 1});
    node->SetMesh(mesh);
    node->Frame().matrix[12] = x;    // moved along x
    node->Frame().matrix[5] = 2.0f;  // stretched along y
    visual.AppendNode(std::move(node));
  }
  visual.AppendNode(std::make_unique<ZyNode>());  // no mesh: not counted
  testing::WrittenBytes(visual);
  EXPECT_FLOAT_EQ(visual.bounds.min.x, -1.1f);
  EXPECT_FLOAT_EQ(visual.bounds.max.x, 11.1f);
  EXPECT_FLOAT_EQ(visual.bounds.min.y, -2.1f);
  EXPECT_FLOAT_EQ(visual.bounds.max.z, 1.1f);
}

}  // namespace
}  // namespace zy
