// World objects: records against their bytes, filing under the keys and
// the always-drawn list, identifiers, deleting, references, unloading, and
// world files read whole before they replace the world.
#include "scene/world/world_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scene/world/world_file.hpp"
#include "scene/world_bytes.hpp"
#include "scene_test_support.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::RecordBytes;
using testing::WorldObjectFixture;

// Reads a whole world file from memory and returns only its objects; any octree it held is
// dropped. EXPECT_TRUE rather than ASSERT lets the test go on with whatever was read.
std::vector<std::unique_ptr<ZyWorldObject>> ReadObjects(const RecordBytes& bytes) {
  ZyFileIO file;
  file.OpenMemory(bytes.Buffer());
  ZyWorldFile world;
  EXPECT_TRUE(ReadWorldFile(file, world));
  return std::move(world.objects);
}

// A primary object with no mesh and no light, linked to 3 and 9. Reading and then writing must
// give the record's exact bytes.
TEST(WorldObjectTest, RecordReadsAndWritesItsBytes) {
  WorldObjectFixture fixture;
  fixture.referenceBase = 0;
  fixture.id = 7;
  fixture.name = u"Gate";
  fixture.region = {-5, -5, -5, 5, 5, 5};
  fixture.links = {3, 9};
  const RecordBytes bytes = testing::WorldObjectRecord(fixture);
  ZyWorldObject object;
  ASSERT_TRUE(testing::ReadRecord(object, bytes));
  EXPECT_EQ(object.id, 7);
  EXPECT_EQ(object.Name(), u"Gate");
  // The key is the name in upper case, so "Gate" has the key "GATE".
  EXPECT_EQ(object.Key(), u"GATE");
  EXPECT_EQ(object.folder, u"rocks");
  EXPECT_EQ(object.region.max.x, 5.0f);
  EXPECT_EQ(object.links, (std::vector<int32_t>{3, 9}));
  EXPECT_EQ(testing::WrittenBytes(object), bytes.Str());
}

// A reference whose record carries a mesh anyway reads past it and keeps
// none: it takes its base's when the world is put in place.
TEST(WorldObjectTest, AReferenceDropsAMeshItsRecordCarries) {
  WorldObjectFixture fixture;
  fixture.referenceBase = 1;
  fixture.id = 2;
  // A mesh record sits between the region and the links. Links reading back as {1} shows the
  // reader skipped exactly the mesh's bytes.
  fixture.mesh = testing::MeshRecordV4(testing::TriangleMesh());
  fixture.links = {1};
  ZyWorldObject object;
  ASSERT_TRUE(testing::ReadRecord(object, testing::WorldObjectRecord(fixture)));
  EXPECT_EQ(object.mesh, nullptr);
  EXPECT_EQ(object.links, std::vector<int32_t>{1});
}

// Each cut of the record fails cleanly; a link count beyond the bytes left
// is refused before anything is reserved for it.
TEST(WorldObjectTest, ShortOrOverCountedRecordsAreRefused) {
  WorldObjectFixture fixture;
  fixture.links = {4};
  const RecordBytes bytes = testing::WorldObjectRecord(fixture);
  // Every prefix of the record, from no bytes to one short of whole, must fail to read.
  for (size_t cut = 0; cut < bytes.Size(); ++cut) {
    ZyWorldObject object;
    EXPECT_FALSE(testing::ReadRecord(object, bytes, cut)) << cut;
  }
  fixture.links = {};
  RecordBytes huge = testing::WorldObjectRecord(fixture);
  std::string raw = huge.Str();
  // With no links the count is the last four bytes, so the count becomes 0x7F000000, or 2130706432
  // links, with no bytes after it.
  raw[raw.size() - 1] = 0x7F;  // the link count's high byte
  RecordBytes over;
  // The edited string is copied back one byte at a time, because RecordBytes is built field by
  // field.
  for (char c : raw) over.U8(static_cast<uint8_t>(c));
  ZyWorldObject object;
  EXPECT_FALSE(testing::ReadRecord(object, over));
}

// "Rocks" and "rocks" are different folders, so InFolder("rocks") gives only tree (id 3). Names
// match in any case. "rock1" does not find "Rock10", so the lookup needs the whole name, not a
// prefix.
TEST(WorldDataTest, NamesAnyCaseFoldersExactly) {
  ZyWorldData world;
  world.File(testing::MakeWorldObject(2, u"Rock10", u"Rocks"));
  world.File(testing::MakeWorldObject(3, u"tree", u"rocks"));
  EXPECT_EQ(world.FindByName(u"ROCK10")->id, 2);
  EXPECT_EQ(world.FindByName(u"Tree")->id, 3);
  EXPECT_EQ(world.FindByName(u"rock1"), nullptr);
  ASSERT_EQ(world.InFolder(u"rocks").size(), 1u);
  EXPECT_EQ(world.InFolder(u"rocks")[0]->id, 3);
  EXPECT_EQ(world.FindById(2)->Name(), u"Rock10");
}

// One row gives the object's class, whether it has a mesh (hidden or not) and a light, and whether
// File should put it on the always-drawn list.
struct AlwaysDrawnCase {
  const char* label;
  uint8_t objectClass;
  bool mesh;
  bool hidden;
  bool light;
  bool filed;
};

class AlwaysDrawnFiling : public ::testing::TestWithParam<AlwaysDrawnCase> {};

// The table's rules: class 0 is never listed. Class 1 is listed with a visible mesh, or with a
// light and no mesh. A hidden mesh keeps it off even when there is a light. An object with neither
// is not listed.
TEST_P(AlwaysDrawnFiling, FollowsClassAndContent) {
  const AlwaysDrawnCase& c = GetParam();
  ZyWorldData world;
  auto object = testing::MakeWorldObject(1, u"thing");
  object->alwaysDrawnClass = c.objectClass;
  if (c.mesh) {
    object->mesh = std::make_shared<CZyMesh>();
    object->mesh->hidden = c.hidden ? 1 : 0;
  }
  if (c.light) object->light = std::make_unique<ZyLight>();
  world.File(std::move(object));
  EXPECT_EQ(world.AlwaysDrawn().size(), c.filed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlwaysDrawnFiling,
    ::testing::Values(AlwaysDrawnCase{"class0_mesh", 0, true, false, false, false},
                      AlwaysDrawnCase{"class1_mesh", 1, true, false, false, true},
                      AlwaysDrawnCase{"class1_hidden_mesh", 1, true, true, true, false},
                      AlwaysDrawnCase{"class1_light_only", 1, false, false, true, true},
                      AlwaysDrawnCase{"class1_nothing", 1, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

// Each call goes on from the last value it gave, skipping ids in use. With 2 and 4 filed it gives
// 3 and then 5. Later 8 is in use and 9 was deleted, so after 6 and 7 the next is 10. After Unload
// the count is 0 and the sequence starts over at 2.
TEST(WorldDataTest, IdentifiersSkipTakenAndDeletedOnesUntilUnload) {
  ZyWorldData world;
  world.File(testing::MakeWorldObject(2, u"a"));
  world.File(testing::MakeWorldObject(4, u"b"));
  EXPECT_EQ(world.NextIdentifier(), 3);
  EXPECT_EQ(world.NextIdentifier(), 5);
  world.File(testing::MakeWorldObject(9, u"c"));
  ASSERT_TRUE(world.Delete(u"c"));
  world.File(testing::MakeWorldObject(8, u"d"));
  EXPECT_EQ(world.NextIdentifier(), 6);
  EXPECT_EQ(world.NextIdentifier(), 7);
  EXPECT_EQ(world.NextIdentifier(), 10);  // 8 taken, 9 deleted: not handed out again
  world.Unload();
  EXPECT_EQ(world.Count(), 0u);
  EXPECT_EQ(world.NextIdentifier(), 2);
}

// Deleting a primary object takes its references (they share its mesh) and
// every link to any of them.
TEST(WorldDataTest, DeletingABaseTakesItsReferencesAndTheLinksToThem) {
  ZyWorldData world;
  auto base = testing::MakeWorldObject(1, u"tree");
  base->mesh = std::make_shared<CZyMesh>();
  std::vector<std::unique_ptr<ZyWorldObject>> objects;
  objects.push_back(std::move(base));
  // Two references to id 1 in class 1, with no mesh of their own. Replace gives them the base's
  // mesh, and only then can they join the always-drawn list.
  for (int32_t id : {2, 3}) {
    auto reference = testing::MakeWorldObject(id, u"tree_ref" + std::u16string(1, u'0' + id));
    reference->referenceBase = 1;
    reference->alwaysDrawnClass = 1;
    objects.push_back(std::move(reference));
  }
  auto fence = testing::MakeWorldObject(4, u"fence");
  // The fence links to a reference (2), the base (1) and itself (4), so deleting the tree must
  // drop the first two links and keep the third.
  fence->links = {2, 1, 4};
  objects.push_back(std::move(fence));
  world.Replace(std::move(objects));
  EXPECT_EQ(world.FindById(2)->mesh, world.FindById(1)->mesh);
  EXPECT_EQ(world.AlwaysDrawn().size(), 2u);  // the references, once they have the mesh

  // A name in any case deletes the base and both references, leaving the fence alone. Its links
  // shrink from {2, 1, 4} to {4}, and the always-drawn list empties. Deleting "tree" again finds
  // nothing.
  ASSERT_TRUE(world.Delete(u"TREE"));
  EXPECT_EQ(world.Count(), 1u);
  EXPECT_TRUE(world.AlwaysDrawn().empty());
  EXPECT_EQ(world.FindById(4)->links, (std::vector<int32_t>{4}));
  EXPECT_FALSE(world.Delete(u"tree"));
}

// A deleted object's triangles and region entries leave the octree, so no
// later object inherits them.
TEST(WorldDataTest, DeletingAnObjectTakesItOutOfTheOctree) {
  ZyWorldData world;
  std::vector<std::unique_ptr<ZyWorldObject>> objects;
  objects.push_back(testing::MakeWorldObject(3, u"floor"));
  objects.push_back(testing::MakeWorldObject(4, u"roof"));
  world.Replace(std::move(objects), std::make_unique<ZyOctTree>(100.0f));
  ZyOctTree& tree = *world.Tree();
  // Each object gets one triangle, the floor at y = 0 and the roof at y = 10, and both get a
  // region over the same box.
  ASSERT_TRUE(tree.AddTriangle(3, {-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}));
  ASSERT_TRUE(tree.AddTriangle(4, {-5, 10, -5}, {-5, 10, 5}, {5, 10, -5}));
  ASSERT_TRUE(tree.PlaceRegion(ZyBox({-20, -20, -20}, {20, 20, 20}), 3));
  ASSERT_TRUE(tree.PlaceRegion(ZyBox({-20, -20, -20}, {20, 20, 20}), 4));

  ASSERT_TRUE(world.Delete(u"floor"));
  // A ray from y = 5 down to y = -5 crosses where the floor's triangle was and hits nothing. The
  // ray above still hits the roof, and the origin lists only id 4.
  EXPECT_FALSE(tree.RayCast({-1, 5, -1}, {-1, -5, -1}).has_value());
  const auto roof = tree.RayCast({-1, 15, -1}, {-1, 5, -1});
  ASSERT_TRUE(roof.has_value());
  EXPECT_EQ(roof->owner, 4);
  EXPECT_EQ(tree.ObjectsAt({0, 0, 0}), (std::vector<int32_t>{4}));
}

// Reference base 3 names no object in the world. Replace logs once with the object's name and
// leaves it with no mesh. So although it is class 1, it is not listed as always drawn.
TEST(WorldDataTest, AReferenceWithoutItsBaseIsLoggedAndKeepsNoMesh) {
  testing::CapturedLog log;
  ZyWorldData world;
  std::vector<std::unique_ptr<ZyWorldObject>> objects;
  objects.push_back(testing::MakeWorldObject(5, u"orphan"));
  objects.back()->referenceBase = 3;
  objects.back()->alwaysDrawnClass = 1;
  world.Replace(std::move(objects));
  EXPECT_EQ(world.FindById(5)->mesh, nullptr);
  EXPECT_TRUE(world.AlwaysDrawn().empty());
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"reference error cant find base mesh::orphan"}));
}

TEST(WorldDataTest, UnloadReleasesEachPrimaryMeshOnce) {
  ZyWorldData world;
  std::vector<std::unique_ptr<ZyWorldObject>> objects;
  objects.push_back(testing::MakeWorldObject(1, u"base"));
  objects.back()->mesh = std::make_shared<CZyMesh>();
  for (int32_t id : {2, 3}) {
    objects.push_back(testing::MakeWorldObject(id, u"ref" + std::u16string(1, u'0' + id)));
    objects.back()->referenceBase = 1;
  }
  // A reference base below 0 is a primary object too: its mesh is
  // prepared with the others, so it is released with them.
  objects.push_back(testing::MakeWorldObject(4, u"odd"));
  // Here "base" and "odd" each own a mesh, and the two references share base's.
  // PrimaryObjectMeshes gives 2, and the release callback runs twice, not four times.
  objects.back()->referenceBase = -1;
  objects.back()->mesh = std::make_shared<CZyMesh>();
  world.Replace(std::move(objects));
  ASSERT_EQ(world.PrimaryObjectMeshes().size(), 2u);
  int released = 0;
  world.Unload([&released](CZyMesh&) { ++released; });
  EXPECT_EQ(released, 2);
}

// Two objects, the second a light in the "lights" folder. They are filed by Replace and then
// written back. Matching bytes show that the file order survives filing.
TEST(WorldFileTest, ReadsObjectsInFileOrderAndWritesTheSameBytes) {
  WorldObjectFixture first;
  first.id = 1;
  first.name = u"Floor";
  WorldObjectFixture second;
  second.id = 2;
  second.name = u"Lamp";
  second.folder = u"lights";
  second.light = testing::LightRecordV3(testing::DefaultMaterialRecord());
  const RecordBytes bytes = testing::WorldFileRecord({first, second});
  ZyWorldData world;
  world.Replace(ReadObjects(bytes));
  ASSERT_EQ(world.Count(), 2u);
  EXPECT_NE(world.FindByName(u"lamp")->light, nullptr);
  EXPECT_EQ(testing::WrittenBy([&world](ZyFileIO& file) { return WriteWorldFile(file, world); }),
            bytes.Str());
}

// A file cut anywhere, or an object whose matrix is not finite, gives
// nothing: the caller keeps its world.
TEST(WorldFileTest, DamagedFilesGiveNothing) {
  WorldObjectFixture object;
  const RecordBytes bytes = testing::WorldFileRecord({object, object});
  // Cuts step by 7 bytes from 0 up to just short of the whole file. Each cut must fail and leave
  // the object list empty, so a short file gives no objects at all.
  for (size_t cut = 0; cut < bytes.Size(); cut += 7) {
    ZyFileIO file;
    file.OpenMemory(bytes.Buffer(cut));
    ZyWorldFile world;
    EXPECT_FALSE(ReadWorldFile(file, world)) << cut;
    EXPECT_TRUE(world.objects.empty());
  }
  // A NaN in the translation makes the single object's matrix not finite, and the whole file is
  // refused.
  object.matrix[12] = std::numeric_limits<float>::quiet_NaN();
  ZyFileIO file;
  file.OpenMemory(testing::WorldFileRecord({object}).Buffer());
  ZyWorldFile world;
  EXPECT_FALSE(ReadWorldFile(file, world));
}

TEST(WorldFileTest, TheOctreeTravelsWithTheWorld) {
  ZyWorldData world;
  // The world has no objects, only a tree with one triangle owned by id 9. That triangle must
  // survive a write, a read and a second write unchanged.
  world.Replace({}, std::make_unique<ZyOctTree>(100.0f));
  ASSERT_TRUE(world.Tree()->AddTriangle(9, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  const auto write = [](const ZyWorldData& w) {
    return testing::WrittenBy([&w](ZyFileIO& file) { return WriteWorldFile(file, w); });
  };
  const std::string bytes = write(world);

  ZyFileIO file;
  file.OpenMemory(ByteBuffer(bytes.begin(), bytes.end()));
  ZyWorldFile read;
  ASSERT_TRUE(ReadWorldFile(file, read));
  ASSERT_NE(read.tree, nullptr);
  ZyWorldData copy;
  copy.Replace(std::move(read.objects), std::move(read.tree));
  // The ray goes down through (0.2, 0.2), inside the triangle (0,0,0), (0,0,1), (1,0,0), so it
  // hits the triangle owned by 9. Writing the copy must give the first bytes again. Unload drops
  // the tree as well as the objects.
  const auto hit = copy.Tree()->RayCast({0.2f, 5, 0.2f}, {0.2f, -5, 0.2f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->owner, 9);
  EXPECT_EQ(write(copy), bytes);
  copy.Unload();
  EXPECT_EQ(copy.Tree(), nullptr);
}

// A world file with everything in it: the reference draws its base's mesh,
// the tree answers rays and lists the floor, and the engine writes the
// same bytes back; as a folder file the objects read alike.
TEST(WorldFileTest, AFullWorldReadsWholeAndWritesTheSameBytes) {
  const auto objects = testing::SampleWorldObjects();
  const RecordBytes bytes = testing::WorldFileRecord(objects, testing::SampleWorldTree());
  ZyFileIO file;
  file.OpenMemory(bytes.Buffer());
  ZyWorldFile read;
  ASSERT_TRUE(ReadWorldFile(file, read));
  ASSERT_NE(read.tree, nullptr);
  ZyWorldData world;
  world.Replace(std::move(read.objects), std::move(read.tree));
  ASSERT_EQ(world.Count(), 3u);
  ASSERT_NE(world.FindById(1)->mesh, nullptr);
  EXPECT_EQ(world.FindById(2)->mesh, world.FindById(1)->mesh);
  EXPECT_EQ(world.FindByName(u"LAMP")->links, (std::vector<int32_t>{1, 2}));
  // The ray goes up through x = z = 1.2, which lies inside the triangle (1,1,1), (2,1,1), (1,1,2)
  // in child [1][1][1], owned by object 1. The point (-5, -5, -5) falls in leaf 0, whose only
  // region is the floor's, so it lists {1}.
  const auto hit = world.Tree()->RayCast({1.2f, -5, 1.2f}, {1.2f, 5, 1.2f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->owner, 1);
  EXPECT_EQ(world.Tree()->ObjectsAt({-5, -5, -5}), std::vector<int32_t>{1});
  ASSERT_NE(world.Tree()->Graph(0), nullptr);
  EXPECT_EQ(world.Tree()->Graph(0)->nodes.size(), 2u);
  EXPECT_EQ(testing::WrittenBy([&world](ZyFileIO& f) { return WriteWorldFile(f, world); }),
            bytes.Str());

  ZyFileIO folder;
  // A folder file has only the object count and the records, with no leading field and no tree.
  // Read through ReadObjectList, it must give the same three objects and write the same bytes.
  folder.OpenMemory(testing::FolderFileRecord(objects).Buffer());
  std::vector<std::unique_ptr<ZyWorldObject>> listed;
  ASSERT_TRUE(ReadObjectList(folder, listed));
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[2]->Name(), u"Lamp");
  EXPECT_EQ(testing::WrittenBy([&listed](ZyFileIO& f) {
              return WriteObjectList(f, testing::Pointers(listed));
            }),
            testing::FolderFileRecord(objects).Str());
}

TEST(WorldFileTest, AnObjectCountBeyondTheBytesLeftIsRefused) {
  RecordBytes bytes;
  // A count of 2147483647 objects follows the leading 1 and a tree flag of 0, with no object bytes
  // after them. The read must refuse this count rather than succeed.
  bytes.I32(1).I32(0x7FFFFFFF).U8(0);
  ZyFileIO file;
  file.OpenMemory(bytes.Buffer());
  ZyWorldFile world;
  EXPECT_FALSE(ReadWorldFile(file, world));
}

}  // namespace
}  // namespace zy
