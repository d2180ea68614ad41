// ExportWldFolder and ImportWldFolder as script text: a folder exported and
// imported into another folder, references and links carried across by the
// identifiers the import hands out, names that would leave the per-user
// folder refused, and files that do not read leaving the world unchanged.
#include "scene/world/world_folder_commands.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/asset_system.hpp"
#include "base/rotation.hpp"
#include "platform/engine_folders.hpp"
#include "platform/scratch_folder.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_bytes.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;
using testing::WorldObjectFixture;

class WorldFolderTest : public ::testing::Test {
 protected:
  WorldFolderTest() {
    folders.user = user.Engine() + u"/";
    RegisterWorldFolderCommands(commands, {&world, &folders, &assets, nullptr});
    std::vector<std::unique_ptr<ZyWorldObject>> objects;
    objects.push_back(testing::MakeWorldObject(1, u"Rock1", u"rocks"));
    objects.back()->mesh = testing::WorldSquareMesh(2.0f);
    objects.back()->frame.matrix = TranslationMatrix({4, 0, 5});
    objects.back()->bounds.SetToPlaced(objects.back()->mesh->bounds, objects.back()->Matrix());
    objects.push_back(testing::MakeWorldObject(2, u"Lamp", u"rocks"));
    objects.back()->light = std::make_unique<ZyLight>();
    objects.back()->frame.matrix = TranslationMatrix({-1, 3, 0});
    objects.push_back(testing::MakeWorldObject(3, u"Tree", u"flora"));
    world.Replace(std::move(objects));
  }

  std::vector<ZyWorldObject*> In(std::u16string_view folder) const {
    std::vector<ZyWorldObject*> found;
    for (ZyWorldObject* object : world.Objects()) {
      if (object->folder == folder) found.push_back(object);
    }
    return found;
  }

  testing::CapturedLog log;
  testing::ScratchFolder user;
  testing::ScratchFolder assetFolder;
  EngineFolders folders;
  AssetSystem assets{assetFolder.Engine() + u"/"};
  ZyWorldData world;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
};

TEST_F(WorldFolderTest, ExportThenImportIntoAnotherFolderKeepsNamesAndMatrices) {
  commands.RunText(u"ExportWldFolder(rocks.wfd,rocks) ImportWldFolder(rocks.wfd,copies)");
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_EQ(world.Count(), 5u);
  ASSERT_EQ(In(u"copies").size(), 2u);
  for (const char16_t* name : {u"Rock1", u"Lamp"}) {
    const ZyWorldObject* original = nullptr;
    const ZyWorldObject* copy = nullptr;
    for (const ZyWorldObject* object : world.Objects()) {
      if (object->Name() != name) continue;
      (object->folder == u"copies" ? copy : original) = object;
    }
    ASSERT_TRUE(original && copy);
    EXPECT_NE(copy->id, original->id);
    EXPECT_EQ(copy->Matrix(), original->Matrix());
    EXPECT_EQ(copy->mesh != nullptr, original->mesh != nullptr);
    EXPECT_EQ(copy->light != nullptr, original->light != nullptr);
  }
  // The copy's square is in the octree under its new identifier.
  const ZyWorldObject* rock = In(u"copies")[0]->mesh ? In(u"copies")[0] : In(u"copies")[1];
  ASSERT_NE(world.Tree(), nullptr);
  const auto hit = world.Tree()->RayCast({4.5f, 5, 5.5f}, {4.5f, -5, 5.5f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->owner, rock->id);
}

// Written as the folder file lays it out: a reference before its base, a
// second reference, a reference to a base outside the file, and links to
// imported objects and to one outside the file. The file sits below the
// asset path, where the import looks after the per-user folder.
TEST_F(WorldFolderTest, ReferencesAndLinksFollowTheNewIdentifiers) {
  WorldObjectFixture first_ref;
  first_ref.referenceBase = 7;
  first_ref.id = 8;
  first_ref.name = u"Pine_1";
  first_ref.links = {7, 99};
  WorldObjectFixture base;
  base.id = 7;
  base.name = u"Pine";
  base.mesh = testing::MeshRecordV4(testing::TriangleMesh());
  base.links = {8, 9};
  WorldObjectFixture second_ref = first_ref;
  second_ref.id = 9;
  second_ref.name = u"Pine_2";
  second_ref.links = {};
  WorldObjectFixture stray;
  stray.referenceBase = 50;
  stray.id = 10;
  stray.name = u"Stray";
  assetFolder.MakeFile("pines.wfd",
                       testing::FolderFileRecord({first_ref, base, second_ref, stray}).Str());

  commands.RunText(u"ImportWldFolder(pines.wfd,)");
  const ZyWorldObject* pine = world.FindByName(u"Pine");
  const ZyWorldObject* pine1 = world.FindByName(u"Pine_1");
  const ZyWorldObject* pine2 = world.FindByName(u"Pine_2");
  const ZyWorldObject* stray_ref = world.FindByName(u"Stray");
  ASSERT_TRUE(pine && pine1 && pine2 && stray_ref);
  EXPECT_EQ(pine->folder, u"rocks");  // an empty folder argument keeps the file's
  for (const ZyWorldObject* reference : {pine1, pine2}) {
    EXPECT_EQ(reference->referenceBase, pine->id);
    EXPECT_NE(reference->id, 8);
    EXPECT_NE(reference->id, 9);
    ASSERT_NE(pine->mesh, nullptr);
    EXPECT_EQ(reference->mesh, pine->mesh);
  }
  EXPECT_EQ(pine->links, (std::vector<int32_t>{pine1->id, pine2->id}));
  EXPECT_EQ(pine1->links, std::vector<int32_t>{pine->id});  // 99 was not imported
  EXPECT_EQ(stray_ref->referenceBase, 50);
  EXPECT_EQ(stray_ref->mesh, nullptr);
  // Both references are drawn every frame once they share the base's mesh.
  EXPECT_EQ(world.AlwaysDrawn().size(), 3u);  // Pine and its references
  EXPECT_EQ(log.Lines(), Lines{u"reference error cant find base mesh::Stray"});
}

// The per-user folder is looked in before the asset path.
TEST_F(WorldFolderTest, TheUserFolderComesFirst) {
  WorldObjectFixture mine;
  mine.name = u"Mine";
  WorldObjectFixture shipped;
  shipped.name = u"Shipped";
  user.MakeFile("pick.wfd", testing::FolderFileRecord({mine}).Str());
  assetFolder.MakeFile("pick.wfd", testing::FolderFileRecord({shipped}).Str());
  commands.RunText(u"ImportWldFolder(pick.wfd,picked)");
  EXPECT_NE(world.FindByName(u"Mine"), nullptr);
  EXPECT_EQ(world.FindByName(u"Shipped"), nullptr);
  EXPECT_EQ(world.FindByName(u"Mine")->folder, u"picked");
}

class RefusedFolderFileName : public WorldFolderTest,
                              public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(RefusedFolderFileName, NeitherCommandTouchesAFile) {
  const std::u16string name = GetParam();
  commands.RunText(u"ExportWldFolder(" + name + u",rocks) ImportWldFolder(" + name + u",rocks)");
  EXPECT_EQ(log.Lines(), (Lines{u"ExportWldFolder refused file name:" + name,
                                u"ImportWldFolder refused file name:" + name}));
  EXPECT_EQ(world.Count(), 3u);
  EXPECT_TRUE(std::filesystem::is_empty(user.Path()));
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedFolderFileName,
                         ::testing::Values(u"../x", u"/tmp/x", u"a/b", u"a\\b", u"C:x", u".."));

// A file cut anywhere adds nothing; a missing one neither.
TEST_F(WorldFolderTest, AFileThatDoesNotReadLeavesTheWorldUnchanged) {
  WorldObjectFixture one;
  WorldObjectFixture two;
  two.id = 2;
  two.name = u"Rock2";
  const std::string whole = testing::FolderFileRecord({one, two}).Str();
  for (size_t cut = 1; cut < whole.size(); cut += 11) {
    user.MakeFile("cut.wfd", whole.substr(0, cut));
    commands.RunText(u"ImportWldFolder(cut.wfd,)");
    ASSERT_EQ(world.Count(), 3u) << cut;
  }
  log.Clear();
  commands.RunText(u"ImportWldFolder(cut.wfd,) ImportWldFolder(none.wfd,)");
  EXPECT_EQ(log.Lines(), (Lines{u"ImportWldFolder cannot read file, nothing imported:cut.wfd",
                                u"ImportWldFolder cannot open file:none.wfd"}));
  EXPECT_EQ(world.Count(), 3u);
  EXPECT_EQ(world.NextIdentifier(), 4);  // no identifier was spent
}

TEST_F(WorldFolderTest, ArgumentCountsAndAFolderThatCannotBeWritten) {
  commands.RunText(u"ExportWldFolder(a.wfd) ImportWldFolder(a.wfd)");
  folders.user.clear();
  commands.RunText(u"ExportWldFolder(a.wfd,rocks)");
  folders.user = user.Engine() + u"/missing/";
  commands.RunText(u"ExportWldFolder(a.wfd,rocks)");
  EXPECT_EQ(log.Lines(), (Lines{u"ExportWldFolder incorrect parameter count: 1",
                                u"ImportWldFolder incorrect parameter count: 1",
                                u"ExportWldFolder has no per-user folder to write:a.wfd",
                                u"ExportWldFolder cannot open file:a.wfd"}));
}

}  // namespace
}  // namespace zy
