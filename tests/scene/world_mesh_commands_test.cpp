// The per-object drawing settings as script text: the messages for a
// missing object and for a reference (whose shared mesh stays as it was),
// the per-level rule, colour components, and the sort hint chosen by a
// texture in slot 0 or 1.
#include "scene/world/world_mesh_commands.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "scene/world/world_commands.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_bytes.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

// A mesh with two levels of detail below it, each with its own material.
std::shared_ptr<CZyMesh> LeveledMesh(std::u16string slot0, std::u16string slot1,
                                     std::u16string slot2 = u"") {
  // Two empty sub-meshes are added below the square mesh, each with its own default material, so a
  // setting meant for one level can be seen not to reach the others.
  auto mesh = testing::WorldSquareMesh();
  for (int i = 0; i < 2; ++i) {
    mesh->subMeshes.push_back(std::make_unique<CZyMesh>());
    mesh->subMeshes.back()->material = std::make_unique<ZyMaterial>();
  }
  // Only the top mesh's material gets texture names; every sub-mesh material keeps empty names,
  // which is why Tower's sub-mesh 1 keeps a sort hint of 0 in SortHintByATextureInSlotZeroOrOne.
  mesh->material->slots[0].textureName = std::move(slot0);
  mesh->material->slots[1].textureName = std::move(slot1);
  mesh->material->slots[2].textureName = std::move(slot2);
  return mesh;
}

// Five objects make up the fixture. Tower and Hut name moss.png in slot 1, and Wall names it only
// in slot 2. TowerRef points at Tower's identifier and has no mesh of its own. Lamp carries only a
// light.
class WorldMeshCommandsTest : public ::testing::Test {
 protected:
  WorldMeshCommandsTest() {
    std::vector<std::unique_ptr<ZyWorldObject>> objects;
    objects.push_back(testing::MakeWorldObject(1, u"Tower"));
    objects.back()->mesh = LeveledMesh(u"stone.png", u"moss.png");
    objects.push_back(testing::MakeWorldObject(2, u"TowerRef"));
    // 1 is Tower's identifier; the reference is given no mesh, so each mesh command finds a null
    // mesh here and logs the reference message instead of changing Tower.
    objects.back()->referenceBase = 1;
    objects.push_back(testing::MakeWorldObject(3, u"Hut"));
    objects.back()->mesh = LeveledMesh(u"wood.png", u"moss.png");
    objects.push_back(testing::MakeWorldObject(4, u"Wall"));
    objects.back()->mesh = LeveledMesh(u"brick.png", u"", u"moss.png");
    objects.push_back(testing::MakeWorldObject(5, u"Lamp"));
    objects.back()->light = std::make_unique<ZyLight>();
    world.Replace(std::move(objects));
    RegisterWorldCommands(commands, world, nullptr);
  }

  // Tower is dereferenced without a null check, relying on the fixture giving it a mesh;
  // TowerLevel maps k = 1 to subMeshes[0] and k = 2 to subMeshes[1].
  CZyMesh& Tower() { return *world.FindByName(u"Tower")->mesh; }
  // The mesh (0) or the k-th sub-mesh.
  CZyMesh& TowerLevel(size_t k) { return k == 0 ? Tower() : *Tower().subMeshes[k - 1]; }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  ZyWorldData world;
};

// missing is the start of the not-found message; the test appends ':' and the object name to it.
struct MessageCase {
  const char* label;
  const char16_t* command;  // runs with the object name and these arguments
  const char16_t* arguments;
  const char16_t* missing;
};

class WorldMeshMessages : public WorldMeshCommandsTest,
                          public ::testing::WithParamInterface<MessageCase> {};

// A missing object and a reference both change nothing; the reference's
// message sends the script to its primary object.
TEST_P(WorldMeshMessages, MissingObjectAndReference) {
  // Each command runs for an unknown name, a reference and a light-only object, e.g.
  // SetFadeRanges(TowerRef,10,20) logs the mesh-null message ending in "::TowerRef".
  const MessageCase& c = GetParam();
  const std::u16string command = c.command;
  for (const char16_t* name : {u"Nowhere", u"TowerRef", u"Lamp"}) {
    commands.RunText(command + u"(" + name + c.arguments + u")");
  }
  const std::u16string mesh_null = command + u" mesh null, if reference apply to primary instead::";
  EXPECT_EQ(log.Lines(), (Lines{std::u16string(c.missing) + u":Nowhere", mesh_null + u"TowerRef",
                                mesh_null + u"Lamp"}));
  // Tower's values are still the defaults, showing that calling on the reference reached nothing
  // through its base.
  const CZyMesh& tower = Tower();
  EXPECT_EQ(tower.followCamera, 0);
  EXPECT_EQ(tower.lodType, 0);
  EXPECT_EQ(tower.lodFadeStrength, 1.0f);
  EXPECT_EQ(tower.material->color.blendMode, kBlendModeNone);
  EXPECT_EQ(tower.material->alphaToCoverage, 0);
  EXPECT_EQ(tower.material->fadeEnd, 0.0f);
}

// Arguments start with a comma because they follow the object name; each test is named after its
// label.
INSTANTIATE_TEST_SUITE_P(
    Commands, WorldMeshMessages,
    ::testing::Values(
        MessageCase{"follow_camera", u"SetObjectToFollowCamera", u",1",
                    u"ProcessPendingCommands-CMD_SetObjectToFollowCamera cannot find world object:"},
        MessageCase{"lod_type", u"SetLodType", u",1,0.5,1", u"SetLodType Cant find world object:"},
        MessageCase{"blend", u"SetWldBlend", u",0,ADD,0.5", u"SetWldBlend Cant find world object:"},
        MessageCase{"anti_alias", u"SetAntiAliasAlpha", u",-1,1",
                    u"SetAntiAliasAlpha Cant find world object:"},
        MessageCase{"fade_ranges", u"SetFadeRanges", u",10,20",
                    u"SetFadeRanges cannot find world object:"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(WorldMeshCommandsTest, ArgumentCounts) {
  // Every call is one argument short and the log gives the count that was passed, e.g. 5 for
  // SetWldMaterialColor, which takes 6 in WorldMaterialColor.
  commands.RunText(u"SetObjectToFollowCamera(Tower) SetFadeRanges(Tower,1) SetLodType(Tower,1,1) "
                   u"SetWldBlend(Tower,0) SetWldSortHint(moss.png) SetWldMaterialColor(a,1,1,1,1)");
  EXPECT_EQ(log.Lines(),
            (Lines{u"ProcessPendingCommands-CMD_SetObjectToFollowCamera incorrect parameter count: 1",
                   u"SetFadeRanges incorrect parameter count: 2",
                   u"SetLodType incorrect parameter count: 3",
                   u"SetWldBlend incorrect parameter count: 2",
                   u"SetWldSortHint incorrect parameter count: 1",
                   u"SetWldMaterialColor incorrect parameter count: 5"}));
}

TEST_F(WorldMeshCommandsTest, WholeMeshSettings) {
  // The lowercase and uppercase names still find Tower. SetLodType's last argument sets
  // billboardFirstLevel, and the fade ranges reach all three levels' materials.
  commands.RunText(u"SetObjectToFollowCamera(tower,2) SetLodType(TOWER,2,0.75,1) "
                   u"SetFadeRanges(Tower,10,20.5)");
  EXPECT_EQ(Tower().followCamera, 2);
  EXPECT_EQ(Tower().lodType, 2);
  EXPECT_EQ(Tower().lodFadeStrength, 0.75f);
  EXPECT_EQ(Tower().billboardFirstLevel, 1);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(TowerLevel(k).material->fadeStart, 10.0f) << k;
    EXPECT_EQ(TowerLevel(k).material->fadeEnd, 20.5f) << k;
  }
  EXPECT_TRUE(log.Lines().empty());
}

struct LevelCase {
  const char* label;
  int level;
  std::array<bool, 3> reached;  // the mesh, sub-mesh 1, sub-mesh 2
};

class WorldMeshLevels : public WorldMeshCommandsTest,
                        public ::testing::WithParamInterface<LevelCase> {};

// Level 0: the mesh; below 0: every level; k: the k-th sub-mesh only.
TEST_P(WorldMeshLevels, BlendAndAntiAliasReachTheirLevels) {
  const LevelCase& c = GetParam();
  // Besides the blend mode, the extra SetWldBlend arguments land as follows: 0.5 goes to
  // lodFadeStrength, 0.25 to the alpha reference and 1.5 to slot 0's lodBias.
  const std::u16string level = FormatInt(c.level);
  commands.RunText(u"SetWldBlend(Tower," + level + u",ADD,0.5,0.25,1.5) SetAntiAliasAlpha(Tower," +
                   level + u",1)");
  for (size_t k = 0; k < 3; ++k) {
    const CZyMesh& mesh = TowerLevel(k);
    const ZyMaterial& material = *mesh.material;
    const bool hit = c.reached[k];
    EXPECT_EQ(material.color.blendMode, hit ? kBlendModeAdd : kBlendModeNone) << k;
    EXPECT_EQ(mesh.lodFadeStrength, hit ? 0.5f : 1.0f) << k;
    EXPECT_EQ(material.color.alphaReference, hit ? 0.25f : 1.0f) << k;
    EXPECT_EQ(material.EffectiveColor().alphaReference, hit ? 0.25f : 1.0f) << k;
    EXPECT_EQ(material.slots[0].lodBias, hit ? 1.5f : 0.0f) << k;
    EXPECT_EQ(material.alphaToCoverage, hit ? 1 : 0) << k;
  }
  // When no level is reached, both commands log a line, giving two lines; only the first line's
  // text is checked, e.g. "SetWldBlend Tower has no level 3".
  const bool any = c.reached[0] || c.reached[1] || c.reached[2];
  EXPECT_EQ(log.Lines().size(), any ? 0u : 2u);
  if (!any) {
    EXPECT_EQ(log.Lines()[0], u"SetWldBlend Tower has no level " + level);
  }
}

// Tower has two sub-meshes, so 3 is the first level past the last one; -1 reaches all three.
INSTANTIATE_TEST_SUITE_P(Levels, WorldMeshLevels,
                         ::testing::Values(LevelCase{"all", -1, {true, true, true}},
                                           LevelCase{"mesh", 0, {true, false, false}},
                                           LevelCase{"first", 1, {false, true, false}},
                                           LevelCase{"second", 2, {false, false, true}},
                                           LevelCase{"past_the_last", 3, {false, false, false}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WorldMeshCommandsTest, AnUnknownBlendModeIsNone) {
  // Add is set first so that the unknown GLOW is seen to reset the mode to None rather than leave
  // it unchanged.
  Tower().material->color.blendMode = kBlendModeAdd;
  commands.RunText(u"SetWldBlend(Tower,0,GLOW) SetWldBlend(Tower,1,ALPHA)");
  EXPECT_EQ(Tower().material->color.blendMode, kBlendModeNone);
  EXPECT_EQ(TowerLevel(1).material->color.blendMode, kBlendModeAlpha);
  EXPECT_EQ(log.Lines(), Lines{u"SetWldBlend unknown blend mode, using NONE:GLOW"});
}

// Slot 1 names moss.png in Tower and Hut; in Wall it is slot 2.
TEST_F(WorldMeshCommandsTest, SortHintByATextureInSlotZeroOrOne) {
  // Tower and Hut match moss.png in slot 1 and get 7. Wall gets 3 from brick.png in slot 0, and
  // its moss.png in slot 2 is not matched. The call with an empty name leaves Tower's sub-mesh 1
  // at 0, even though its texture names are empty.
  commands.RunText(u"SetWldSortHint(moss.png,7) SetWldSortHint(brick.png,3) SetWldSortHint(,9)");
  EXPECT_EQ(Tower().material->renderOrderHint, 7);
  EXPECT_EQ(world.FindByName(u"Hut")->mesh->material->renderOrderHint, 7);
  EXPECT_EQ(world.FindByName(u"Wall")->mesh->material->renderOrderHint, 3);
  EXPECT_EQ(TowerLevel(1).material->renderOrderHint, 0);
}

class WorldMaterialColor : public WorldMeshCommandsTest,
                           public ::testing::WithParamInterface<int> {};

// Component 0 ambient, 1 diffuse, 2 emission, 3 specular, in the mesh
// material and every sub-mesh material; any other changes nothing.
TEST_P(WorldMaterialColor, SetsOneComponentOnEveryLevel) {
  // The four numbers are the colour and the last argument selects the component.
  const int component = GetParam();
  commands.RunText(u"SetWldMaterialColor(moss.png,0.5,0.25,0.125,0.75," + FormatInt(component) +
                   u")");
  // The defaults come from a default-built MaterialColorValues, so untouched components are
  // compared against those.
  const Rgba set{0.5f, 0.25f, 0.125f, 0.75f};
  const MaterialColorValues defaults;
  for (const char16_t* name : {u"Tower", u"Hut", u"Wall"}) {
    CZyMesh& mesh = *world.FindByName(name)->mesh;
    for (size_t k = 0; k < 3; ++k) {
      // Sub-mesh materials are checked too, and Wall is expected to change although moss.png is
      // only in its slot 2, so this match is not limited to slots 0 and 1 the way the sort hint
      // is.
      const ZyMaterial& material = *(k == 0 ? mesh : *mesh.subMeshes[k - 1]).material;
      EXPECT_EQ(material.color.ambient, component == 0 ? set : defaults.ambient);
      EXPECT_EQ(material.color.diffuse, component == 1 ? set : defaults.diffuse);
      EXPECT_EQ(material.color.emission, component == 2 ? set : defaults.emission);
      EXPECT_EQ(material.color.specular, component == 3 ? set : defaults.specular);
    }
  }
  // 4 is the only out-of-range value run, so the expected message hardcodes it.
  if (component > 3) {
    EXPECT_EQ(log.Lines(), Lines{u"SetWldMaterialColor unknown colour component, nothing changed: 4"});
  } else {
    EXPECT_TRUE(log.Lines().empty());
  }
}

// 0 to 3 cover each component once; 4 checks that an unknown component changes nothing.
INSTANTIATE_TEST_SUITE_P(Components, WorldMaterialColor, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
}  // namespace zy
