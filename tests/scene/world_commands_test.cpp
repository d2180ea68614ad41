// The world object commands run as script text: selection, the queries into
// dynamic values with their messages, deleting and unloading.
#include "scene/world/world_commands.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/rotation.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_bytes.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

// The world holds Rock2 with a mesh, Tree translated to (4, 5, 6), and Rock2_ref. Rock2_ref's
// reference base 1 is Rock2's id. The commands are registered against this world, so script text
// run in a test acts on these three objects.
class WorldCommandsTest : public ::testing::Test {
 protected:
  WorldCommandsTest() {
    std::vector<std::unique_ptr<ZyWorldObject>> objects;
    objects.push_back(testing::MakeWorldObject(1, u"Rock2", u"rocks"));
    objects.back()->mesh = std::make_shared<CZyMesh>();
    objects.push_back(testing::MakeWorldObject(2, u"Tree", u"flora"));
    objects.back()->frame.matrix = TranslationMatrix({4, 5, 6});
    objects.push_back(testing::MakeWorldObject(3, u"Rock2_ref", u"rocks"));
    objects.back()->referenceBase = 1;
    world.Replace(std::move(objects));
    RegisterWorldCommands(commands, world, nullptr);
  }

  // Returns a dynamic value as text. Whether GetValue found the value is not checked, so the tests
  // compare only the string.
  std::u16string Text(std::u16string_view dyn) {
    std::u16string text;
    commands.DynValues().GetValue(dyn, text);
    return text;
  }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  ZyWorldData world;
};

// The first run fails twice: nothing is selected yet, and no object is named "nothing". The second
// run shows that selection matches names in any case ("TREE" selects Tree). The last call logs a
// failure because "none" was never declared.
TEST_F(WorldCommandsTest, SelectionByNameIntoAValue) {
  commands.RunText(u"AddDynString(sel,x) WorldObjectsSelToDyn(sel) SetWldCurSelection(nothing)");
  commands.RunText(u"SetWldCurSelection(TREE) WorldObjectsSelToDyn(sel) WorldObjectsSelToDyn(none)");
  EXPECT_EQ(Text(u"sel"), u"Tree");
  EXPECT_EQ(log.Lines(), (Lines{u"WorldObjectsSelToDyn cannot locate current selection: 0",
                                u"cant find world obejct by name::nothing",
                                u"WorldObjectsSelToDyn SetValue dyntarget failed::none"}));
}

// Two objects file under "rocks", yet the folder text has room for each folder only once. The
// order is not checked, only the length and both entries. The folder listing gives "Rock2|"
// without Rock2_ref, so only primary objects are listed there.
TEST_F(WorldCommandsTest, FoldersOnceEachAndPrimaryNamesByFolder) {
  commands.RunText(u"AddDynString(f,) AddDynString(n,) WorldFoldersToDyn(f,;) "
                   u"WorldObjectsByFolderToDyn(rocks,|,n) WorldFoldersToDyn(missing,;)");
  const std::u16string folders = Text(u"f");
  EXPECT_EQ(folders.size(), std::u16string(u"rocks;flora;").size());
  EXPECT_NE(folders.find(u"rocks;"), std::u16string::npos);
  EXPECT_NE(folders.find(u"flora;"), std::u16string::npos);
  EXPECT_EQ(Text(u"n"), u"Rock2|");
  EXPECT_EQ(log.Lines(), (Lines{u"ToolsDirToDyn SetValue dyntarget failed::missing"}));
}

// Both flags start at 5, so reading 1 shows they were written. Matrix elements 12 and 14 hold
// Tree's x and z translation. In the second run, the miss with the found flag only writes 0. The
// miss without the flag logs, as does verifying into the undeclared "nope".
TEST_F(WorldCommandsTest, VerifyAndMatrixWithAndWithoutTheFoundFlag) {
  commands.RunText(u"AddDynInt(ok,5) AddDynMatrix(m) AddDynInt(found,5) "
                   u"VerifyWorldObject(tree,ok) WorldMatrixToDyn(Tree,m,found)");
  EXPECT_EQ(Text(u"ok"), u"1");
  EXPECT_EQ(Text(u"found"), u"1");
  DynMatrix matrix{};
  ASSERT_TRUE(commands.DynValues().GetMatrix(u"m", matrix));
  EXPECT_EQ(matrix[12], 4.0f);
  EXPECT_EQ(matrix[14], 6.0f);
  commands.RunText(u"VerifyWorldObject(bush,ok) WorldMatrixToDyn(bush,m,found) "
                   u"WorldMatrixToDyn(bush,m) VerifyWorldObject(tree,nope)");
  EXPECT_EQ(Text(u"ok"), u"0");
  EXPECT_EQ(Text(u"found"), u"0");
  EXPECT_EQ(log.Lines(), (Lines{u"WorldMatrixToDyn cannot find world object::bush",
                                u"VerifyWorldObject setvalue cannot find id::nope"}));
}

// The first delete takes Rock2 and its reference Rock2_ref together, so only Tree is left. The
// second delete finds no Rock2 and logs. Unload then empties the world.
TEST_F(WorldCommandsTest, DeletingABaseTakesItsReferenceAndUnloadEmptiesTheWorld) {
  commands.RunText(u"DeleteWorldObject(rock2) DeleteWorldObject(rock2)");
  EXPECT_EQ(world.Count(), 1u);
  EXPECT_EQ(world.FindByName(u"Rock2_ref"), nullptr);
  EXPECT_EQ(log.Lines(), (Lines{u"DeleteWorldObject cannot find world object::rock2"}));
  commands.RunText(u"UnloadWorld()");
  EXPECT_EQ(world.Count(), 0u);
}

}  // namespace
}  // namespace zy
