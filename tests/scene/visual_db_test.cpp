// The visual database: "Copyof_" naming, case-blind lookup, uid reuse,
// replace-on-load from a visual list, the write order, merging, and meshes
// an entity holds outliving the visual they came with.
#include "scene/records/visual_db.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::RecordBytes;

// The visual has no nodes, so with no meshes its written bounds stay zero.
std::unique_ptr<ZyVisual> Named(std::u16string name) {
  return std::make_unique<ZyVisual>(std::move(name));
}

// A visual with one node holding a fresh mesh.
std::unique_ptr<ZyVisual> WithMesh(std::u16string name) {
  auto visual = Named(std::move(name));
  auto node = std::make_unique<ZyNode>();
  node->SetMesh(std::make_shared<CZyMesh>());
  visual->AppendNode(std::move(node));
  return visual;
}

// ReadList reads from memory and passes `now` as the load time. `released` records, in order, the
// name of every visual whose textures the database releases.
class VisualDBTest : public ::testing::Test {
 protected:
  bool ReadList(const RecordBytes& bytes, uint32_t now = 0) {
    ZyFileIO file;
    file.OpenMemory(bytes.Buffer());
    return db.ReadVisualList(file, now);
  }
  VisualDBTest() {
    db.SetReleaseTextures([this](const ZyVisual& v) { released.push_back(v.Name()); });
  }

  ZyVisualDB db;
  std::vector<std::u16string> released;
};

// "TREE" collides with "Tree" case-blind, and the prefixed "Copyof_TREE" then collides with
// "Copyof_Tree", so it takes a second prefix. Key() is the upper-cased name.
TEST_F(VisualDBTest, TakenNamesGetCopyofPrefixes) {
  db.replaceOnLoad = false;
  ZyVisual* first = db.AddVisual(Named(u"Tree"));
  ZyVisual* second = db.AddVisual(Named(u"Tree"));
  ZyVisual* third = db.AddVisual(Named(u"TREE"));
  EXPECT_EQ(first->Name(), u"Tree");
  EXPECT_EQ(second->Name(), u"Copyof_Tree");
  EXPECT_EQ(third->Name(), u"Copyof_Copyof_TREE");
  EXPECT_EQ(third->Key(), u"COPYOF_COPYOF_TREE");
  EXPECT_EQ(db.FindByName(u"tree"), first);
  EXPECT_EQ(db.FindByName(u"copyof_tree"), second);
  EXPECT_EQ(db.Count(), 3u);
}

// A, B and C get 1, 2 and 3. After A is removed, D takes the freed 1 and E the next free, 4.
// Removing null returns false.
TEST_F(VisualDBTest, UidsAreTheSmallestFreeFromOne) {
  ZyVisual* a = db.AddVisual(Named(u"A"));
  db.AddVisual(Named(u"B"));
  db.AddVisual(Named(u"C"));
  EXPECT_EQ(a->Uid(), 1u);
  ASSERT_TRUE(db.RemoveVisual(a));
  EXPECT_EQ(db.FindByUid(1), nullptr);
  EXPECT_EQ(db.FindByName(u"A"), nullptr);
  EXPECT_EQ(db.AddVisual(Named(u"D"))->Uid(), 1u);
  EXPECT_EQ(db.AddVisual(Named(u"E"))->Uid(), 4u);
  EXPECT_EQ(db.FindByUid(4)->Name(), u"E");
  EXPECT_FALSE(db.RemoveVisual(nullptr));
}

// The loaded "SHIP" takes the old entry's uid 1, not the 9 in its bytes, and the old visual's
// textures are released. The mesh survives only through `held` (use_count 1) and is freed when
// `held` is reset.
TEST_F(VisualDBTest, LoadingReplacesASameNamedVisualButNotTheMeshAnEntityHolds) {
  db.AddVisual(WithMesh(u"Ship"));
  std::shared_ptr<CZyMesh> held = db.FindByName(u"Ship")->NodeAt(0)->Mesh();
  std::weak_ptr<CZyMesh> watch = held;

  ASSERT_TRUE(ReadList(testing::VisualListRecord({testing::VisualRecord(9, u"SHIP", {})}), 1234));
  EXPECT_EQ(db.Count(), 1u);
  ZyVisual* now = db.FindByName(u"ship");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->Name(), u"SHIP");
  EXPECT_EQ(now->Uid(), 1u);
  EXPECT_EQ(released, std::vector<std::u16string>{u"Ship"});
  EXPECT_EQ(db.LastLoadMs(), 1234u);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(held.use_count(), 1);
  held.reset();
  EXPECT_TRUE(watch.expired());
}

// With replacing off, the loaded visual is renamed Copyof_Ship and no textures are released.
TEST_F(VisualDBTest, LoadingWithReplaceOffKeepsBoth) {
  db.replaceOnLoad = false;
  db.AddVisual(Named(u"Ship"));
  ASSERT_TRUE(ReadList(testing::VisualListRecord({testing::VisualRecord(9, u"Ship", {})})));
  EXPECT_EQ(db.Count(), 2u);
  EXPECT_NE(db.FindByName(u"Copyof_Ship"), nullptr);
  EXPECT_TRUE(released.empty());
}

// One byte short, B is incomplete and dropped while A stays. LastLoadMs is still set to 77.
TEST_F(VisualDBTest, AShortListKeepsTheVisualsReadWhole) {
  const RecordBytes list =
      testing::VisualListRecord({testing::VisualRecord(1, u"A", {}),
                                 testing::VisualRecord(2, u"B", {testing::NodeRecord(u"", u"N")})});
  ZyFileIO file;
  file.OpenMemory(list.Buffer(list.Size() - 1));
  EXPECT_FALSE(db.ReadVisualList(file, 77));
  EXPECT_NE(db.FindByName(u"A"), nullptr);
  EXPECT_EQ(db.FindByName(u"B"), nullptr);
  EXPECT_EQ(db.LastLoadMs(), 77u);
}

// "42" and "542" land in bucket 42 of the name key (newest first), "B" in
// 66, "600" in 100: the list is written in that order.
TEST_F(VisualDBTest, WritesBucketByBucketOfTheName) {
  // Uids follow the add order: 600 is 1, 42 is 2, B is 3 and 542 is 4.
  for (const char16_t* name : {u"600", u"42", u"B", u"542"}) db.AddVisual(Named(name));
  const std::string written =
      testing::WrittenBy([this](ZyFileIO& file) { return db.WriteVisualList(file); });
  // With no nodes and no meshes, each visual is written with zero bounds and a node count of 0.
  auto visual = [](int32_t uid, std::u16string_view name) {
    RecordBytes b;
    return b.I32(1).I32(uid).Text(name).Append(testing::BoxRecord({0, 0, 0}, {0, 0, 0})).I32(0);
  };
  const RecordBytes expected = testing::VisualListRecord(
      {visual(4, u"542"), visual(2, u"42"), visual(3, u"B"), visual(1, u"600")});
  EXPECT_EQ(written, expected.Str());
}

// The incoming "rock" replaces "Rock" as the same object, the old visual's textures are released,
// `other` ends up empty, and the mesh is left owned by `held` alone.
TEST_F(VisualDBTest, MergeMovesEverythingAndReplacesSameNames) {
  db.replaceOnLoad = false;  // merging replaces regardless
  db.AddVisual(WithMesh(u"Rock"));
  std::shared_ptr<CZyMesh> held = db.FindByName(u"Rock")->NodeAt(0)->Mesh();
  ZyVisualDB other;
  ZyVisual* rock = other.AddVisual(Named(u"rock"));
  other.AddVisual(Named(u"Tree"));

  db.Merge(other);
  EXPECT_EQ(other.Count(), 0u);
  EXPECT_EQ(db.Count(), 2u);
  EXPECT_EQ(db.FindByName(u"ROCK"), rock);
  EXPECT_NE(db.FindByName(u"Tree"), nullptr);
  EXPECT_EQ(released, std::vector<std::u16string>{u"Rock"});
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace zy
