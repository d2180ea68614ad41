// The collision commands as script text: collision types, adding spheres
// and rays (overloads, missing visuals and nodes, sizes refused), events
// and their lookups, the world objects' collision flag, packages, removal
// and pass-through.
#include "sim/collision/collision_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"
#include "tests/sim/collision_test_support.hpp"

namespace zy {
namespace {

// Registers the collision commands against its own entities, world and gate. It adds entity e with
// node root at index 0 and node HEAD at index 1, using puid 77, plus a world object named Wall.
class CollisionCommandsTest : public ::testing::Test {
 protected:
  CollisionCommandsTest() {
    RegisterCollisionCommands(commands, {&entities, &world, &gate});
    // Later tests rely on the node order (HEAD is node index 1) and on 77 being e's puid.
    testing::AddNodedEntity(entities, u"e", {}, {{u"root", {}}, {u"HEAD", {0, 1, 0}}}, 77);
    AddWorldObject(world, u"Wall");
  }
  static int32_t AddWorldObject(ZyWorldData& w, std::u16string name) {
    return testing::AddWorldObject(w, std::move(name));
  }
  void Run(std::u16string_view text) { commands.RunText(text); }
  // Looks e up by name on every call, so it still works after objects are cleared or added.
  ZyEntityCollision& Collision() { return entities.FindByName(u"e")->collision; }
  // Matches a substring anywhere in any logged line, so a prefix such as "AddCollisionSphere
  // Failed:" is enough to match.
  bool Logged(std::u16string_view line) {
    for (const std::u16string& l : log.Lines()) {
      if (l.find(line) != std::u16string::npos) return true;
    }
    return false;
  }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  ZyEntityWorld entities;
  ZyWorldData world;
  WorldGate gate;
};

struct TypeCase {
  const char16_t* text;
  int32_t model;
  float size;
};

TEST_F(CollisionCommandsTest, SetCollisionTypeTakesTheKeywordValue) {
  // The rows run in order on the same entity, so each starts from the one before. NOTATYPE sets
  // model 0 but keeps the 2.5 size, and the refused -1 sphere leaves that 0 and 2.5 as they were.
  const TypeCase cases[] = {
      {u"SetCollisionType(e,BIPED)", 2, 0.0f},
      {u"SetCollisionType(e,4POINT,2.5)", 7, 2.5f},
      {u"SetCollisionType(e,NONE)", 8, 2.5f},
      {u"SetCollisionType(e,NOTATYPE)", 0, 2.5f},
      {u"SetCollisionType(e,SPHERE,-1)", 0, 2.5f},  // refused: nothing changes
  };
  for (const TypeCase& c : cases) {
    Run(c.text);
    EXPECT_EQ(Collision().model, c.model) << Utf16ToUtf8(c.text);
    EXPECT_EQ(Collision().size, c.size) << Utf16ToUtf8(c.text);
  }
}

// A stand ray of length 2 over a floor at y 0 lifts the entity only for a type with a procedure.
// NONE and UNKNOWN leave it at y 1 with no hit, while BIPED lifts it to floor plus ray length, 2.
TEST_F(CollisionCommandsTest, NoneAndUnknownTypesSelectNoProcedure) {
  std::vector<std::u16string> posted;
  CollisionStep step{entities, world, [&posted](std::u16string s) { posted.push_back(s); }};
  world.SetTree(std::make_unique<ZyOctTree>(100.0f));
  testing::AddFloor(*world.Tree(), 1, 0.0f, -5, 5, -5, 5);
  Run(u"AddCollisionStandRay(S,e,Body,root,2)");
  // The log is printed on failure so a refused add explains itself.
  ASSERT_EQ(Collision().objects.size(), 1u) << ::testing::PrintToString(log.Lines());
  ZyEntity* e = entities.FindByName(u"e");
  for (const char16_t* type : {u"NONE", u"UNKNOWN"}) {
    Run(u"SetCollisionType(e," + std::u16string(type) + u")");
    // The position is reset on each pass so the second type starts from the same y 1 as the first.
    e->SetPosition({0, 1, 0});
    step.AfterIntegrate(*e, 1000);
    EXPECT_EQ(e->Position().y, 1.0f) << Utf16ToUtf8(type);
    EXPECT_EQ(Collision().objects[0].hit, 0) << Utf16ToUtf8(type);
  }
  Run(u"SetCollisionType(e,BIPED)");
  step.AfterIntegrate(*e, 1000);
  EXPECT_EQ(e->Position().y, 2.0f);
}

struct AddCase {
  const char16_t* text;
  bool added;
  const char16_t* logged;  // null: nothing expected
};

TEST_F(CollisionCommandsTest, AddingObjectsChecksCountsNodesAndSizes) {
  // Spheres accept 5 or 8 arguments and refuse 4 or 9. A missing node (TAIL), visual (Skin) or
  // entity (nobody) fails, and a negative size or one past float range (1e39) is refused.
  const AddCase cases[] = {
      {u"AddCollisionSphere(A,e,Body,HEAD,1.5)", true, nullptr},
      {u"AddCollisionSphere(A,e,Body,HEAD,1.5,1,1,0)", true, nullptr},
      {u"AddCollisionSphere(A,e,Body,HEAD,1.5,1,1,0,1)", false,
       u"AddCollisionSphere incorrect parameter count: 9"},
      {u"AddCollisionSphere(A,e,Body,HEAD)", false, u"AddCollisionSphere incorrect parameter count: 4"},
      {u"AddCollisionSphere(A,e,Body,TAIL,1)", false, u"AddCollisionSphere Failed:A e Body TAIL 1"},
      {u"AddCollisionSphere(A,e,Skin,HEAD,1)", false, u"AddCollisionSphere Failed:A e Skin HEAD 1"},
      {u"AddCollisionSphere(A,nobody,Body,HEAD,1)", false, u"AddCollisionSphere Failed:"},
      {u"AddCollisionSphere(A,e,Body,HEAD,-1)", false, u"refused a size"},
      {u"AddCollisionSphere(A,e,Body,HEAD,1e39)", false, u"refused a size"},
      {u"AddCollisionSphereRayOnly(A,e,Body,HEAD,1)", true, nullptr},
      {u"AddCollisionSphereRayOnly(A,e,Body,nope,1)", false, u"AddCollisionSphereRayOnly Failed:"},
      {u"AddCollisionRay(A,e,Body,root,3)", true, nullptr},
      {u"AddCollisionRay(A,e,Body,root)", false, u"AddCollisionRay incorrect parameter count: 4"},
      {u"AddCollisionRay(A,e,Body,nope,3)", false, u"AddCollisionRay Failed:"},
      {u"AddCollisionStandRay(A,e,Body,root)", true, nullptr},
      {u"AddCollisionStandRay(A,e,Body,root,-1e39)", false, u"refused a size"},
      {u"AddCollisionTandemRay(A,e,Body,root,4)", true, nullptr},
      {u"AddCollisionTandemRay(A,e,Body,nope)", false, u"AddCollisionTandemRay Failed:"},
  };
  for (const AddCase& c : cases) {
    // Clearing objects and the log makes each row count and match only its own command.
    Collision().objects.clear();
    log.Clear();
    Run(c.text);
    EXPECT_EQ(Collision().objects.size(), c.added ? 1u : 0u) << Utf16ToUtf8(c.text);
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << Utf16ToUtf8(c.text);
    }
  }
}

TEST_F(CollisionCommandsTest, AddedObjectsKeepTheirNodeSizeAndFlags) {
  // The sphere's trailing 1, 1, 0 turn on adjustsMotion and dropsVertical and leave groundContact
  // off. The stand ray, given no size, gets 1.0 and ground contact.
  Run(u"AddCollisionSphere(A,e,Body,HEAD,1.5,1,1,0) AddCollisionStandRay(B,e,Body,root) "
      u"AddCollisionTandemRay(C,e,Body,root,4)");
  ASSERT_EQ(Collision().objects.size(), 3u);
  const ZyCollisionObject& a = Collision().objects[0];
  EXPECT_EQ(a.kind, kColSphere);
  // HEAD is the second node the fixture gave e, so its index is 1.
  EXPECT_EQ(a.nodeIndex, 1);
  EXPECT_EQ(a.visualName, u"Body");
  EXPECT_EQ(a.size, 1.5f);
  EXPECT_TRUE(a.adjustsMotion);
  EXPECT_TRUE(a.dropsVertical);
  EXPECT_FALSE(a.groundContact);
  const ZyCollisionObject& b = Collision().objects[1];
  EXPECT_EQ(b.kind, kColStandRay);
  EXPECT_EQ(b.size, 1.0f);
  EXPECT_TRUE(b.groundContact) << "f3 is 1 when not given";
  EXPECT_EQ(Collision().objects[2].kind, kColTandem);
  EXPECT_EQ(Collision().objects[2].secondaryLength, 4.0f);
}

TEST_F(CollisionCommandsTest, EventCommandsFileTheirFilterAndRepeatRule) {
  // Three entity events and two world events land on object A in the order given. The world event
  // filed by name is stored as an id filter.
  Run(u"AddCollisionSphere(A,e,Body,HEAD,1) "
      u"AddEntityCollisionEvent(e,A,Any(),REPEAT_ALWAYS,0) "
      u"AddEntityCollisionEventByType(e,A,5,Typed(),REPEAT_TIME,250) "
      u"AddEntityCollisionEventByName(e,A,bob,Named(),REPEAT_DIFF_ID,0) "
      u"AddWorldCollisionEvent(e,A,World(),REPEAT_NONE,0) "
      u"AddWorldCollisionEventByName(e,A,wall,ById(),REPEAT_NONE,0)");
  const ZyCollisionObject& a = Collision().objects[0];
  ASSERT_EQ(a.entityEvents.size(), 3u);
  ASSERT_EQ(a.worldEvents.size(), 2u);
  EXPECT_EQ(a.entityEvents[0].filter, kColFilterAll);
  EXPECT_EQ(a.entityEvents[0].repeatMode, kColRepeatAlways);
  EXPECT_EQ(a.entityEvents[1].filter, kColFilterByType);
  EXPECT_EQ(a.entityEvents[1].filterValue, 5);
  EXPECT_EQ(a.entityEvents[1].repeatMode, kColRepeatTime);
  EXPECT_EQ(a.entityEvents[1].repeatValue, 250);
  EXPECT_EQ(a.entityEvents[2].filterName, u"bob");
  EXPECT_EQ(a.entityEvents[2].script, u"Named()");
  EXPECT_EQ(a.worldEvents[1].filter, kColFilterById);
  // The lowercase "wall" resolves to the world object registered as Wall, and its id is stored as
  // the filter value.
  EXPECT_EQ(a.worldEvents[1].filterValue, world.FindByName(u"Wall")->id);
}

TEST_F(CollisionCommandsTest, EventCommandsLogWhatTheyCannotFind) {
  // Each command fails on a different lookup or on the argument count. None of them files an
  // event, so both lists stay empty.
  Run(u"AddCollisionSphere(A,e,Body,HEAD,1) "
      u"AddEntityCollisionEvent(who,A,X(),REPEAT_NONE,0) "
      u"AddEntityCollisionEventByName(e,Z,bob,X(),REPEAT_NONE,0) "
      u"AddWorldCollisionEventByName(e,A,nothing,X(),REPEAT_NONE,0) "
      u"AddWorldCollisionEvent(e,A,X(),REPEAT_NONE)");
  EXPECT_TRUE(Logged(u"ProcessPendingCommands-CMD_AddEntityCollisionEvent cannot find entity:who"));
  EXPECT_TRUE(Logged(
      u"ProcessPendingCommands-CMD_AddEntityCollisionEventByName cannot find collision object ID:Z"));
  EXPECT_TRUE(Logged(u"ProcessPendingCommands-CMD_AddWorldCollisionEventByName cannot find world "
                     u"object by name:nothing"));
  EXPECT_TRUE(Logged(u"ProcessPendingCommands-CMD_AddWorldCollisionEvent incorrect parameter count: 4"));
  EXPECT_TRUE(Collision().objects[0].entityEvents.empty());
  EXPECT_TRUE(Collision().objects[0].worldEvents.empty());
}

TEST_F(CollisionCommandsTest, DisableAndEnableCollisionSwitchTheWorldObject) {
  // "wall" and "WALL" both find the world object named Wall.
  Run(u"DisableCollision(wall)");
  EXPECT_FALSE(world.FindByName(u"Wall")->collisionEnabled);
  Run(u"EnableCollision(WALL)");
  EXPECT_TRUE(world.FindByName(u"Wall")->collisionEnabled);
  Run(u"DisableCollision(door) EnableCollision(door)");
  EXPECT_TRUE(Logged(u"ProcessPendingCommands-CMD_DisableCollision cannot find world object:door"));
  EXPECT_TRUE(Logged(u"ProcessPendingCommands-CMD_EnableCollision cannot find world object:door"));
}

TEST_F(CollisionCommandsTest, PackagesBuildTheirPresetsOrNothing) {
  // Gives the dog all four nodes the BODY package uses, under puid 88.
  ZyEntity* body = testing::AddNodedEntity(
      entities, u"dog", {},
      {{u"ID_TANDEM1", {}}, {u"ID_TANDEM2", {}}, {u"HEAD", {}}, {u"FRONTBODY", {}}}, 88);
  // The package builds one object per node, named after it, with the tandem rays first and the
  // given 0.75 as HEAD's size.
  Run(u"SetCollisionPackage(dog,BODY,Body,0.75)");
  ASSERT_EQ(body->collision.objects.size(), 4u);
  EXPECT_EQ(body->collision.objects[0].name, u"ID_TANDEM1");
  EXPECT_EQ(body->collision.objects[0].kind, kColTandem);
  EXPECT_EQ(body->collision.objects[2].name, u"HEAD");
  EXPECT_EQ(body->collision.objects[2].size, 0.75f);
  Run(u"SetColPackageToPuid(88,BODY,Body)");
  // Applying the package again by puid appends another four objects, giving 8.
  EXPECT_EQ(body->collision.objects.size(), 8u);

  // e has HEAD but lacks the tandem nodes. Its package fails as a whole, so not even the HEAD
  // object is added.
  Run(u"SetCollisionPackage(e,BODY,Body) SetCollisionPackage(e,BODY,Skin) "
      u"SetCollisionPackage(e,WINGS,Body) SetColPackageToPuid(99,BODY,Body)");
  EXPECT_TRUE(Collision().objects.empty()) << "e has HEAD but no tandem nodes";
  EXPECT_TRUE(Logged(u"SetCollisionPackage AddCollisionTandemRay Failed:e BODY Body"));
  EXPECT_TRUE(Logged(u"SetCollisionPackage GetVisualByName(baseVisualName) Failed:Skin"));
  EXPECT_TRUE(Logged(u"SetCollisionPackage unknown package:WINGS"));
  EXPECT_TRUE(Logged(u"SetColPackageToPuid cannot find entity:99"));
}

TEST_F(CollisionCommandsTest, ObjectsComeOffByPuidAndEntitiesCanPassThrough) {
  Run(u"AddCollisionSphere(A,e,Body,HEAD,1) AddCollisionRay(B,e,Body,root,1) "
      u"RemoveCollisionObjByPuid(77,A) RemoveCollisionObjByPuid(77,A) RemoveCollisionObjByPuid(5,B)");
  ASSERT_EQ(Collision().objects.size(), 1u);
  EXPECT_EQ(Collision().objects[0].name, u"B");
  EXPECT_TRUE(Logged(u"RemoveCollisionObjByPuid cannot find collision object ID:A"));
  EXPECT_TRUE(Logged(u"RemoveCollisionObjByPuid cannot find entity:5"));
  Run(u"SetCollisionPassthrough(e,1)");
  EXPECT_TRUE(Collision().passthrough);
  Run(u"SetCollisionPassthrough(e,0)");
  EXPECT_FALSE(Collision().passthrough);
}

struct DynModelCase {
  const char16_t* value;  // the dynamic value's text; null: no such value
  int32_t model;          // after the command (starting from 7)
  const char16_t* logged; // null: nothing logged
};

// Each row starts from model 7 with the value "model" set or absent. Names map as in
// SetCollisionType, and an unknown name gives 0 without logging. The number 13 is taken, 15 is
// refused, and the zero-padded text is refused, each refusal leaving the model at 7.
TEST_F(CollisionCommandsTest, SetDynCollisionModelReadsANameOrANumberFromAValue) {
  const DynModelCase cases[] = {
      {u"BIPED", 2, nullptr},
      {u"13", 13, nullptr},
      {u"NONE", 8, nullptr},
      {u"NOTATYPE", 0, nullptr},
      {u"15", 7, u"SetDynCollisionModel unknown collision type:15"},
      {u"00000000002", 7, u"SetDynCollisionModel unknown collision type:00000000002"},
      {nullptr, 7, u"SetDynCollisionModel invalid type request:model"},
  };
  for (const DynModelCase& c : cases) {
    // The value is removed first so the missing row really has none and other rows start fresh.
    commands.DynValues().Remove(u"model");
    if (c.value) commands.DynValues().AddString(u"model", c.value);
    Collision().model = 7;
    log.Clear();
    Run(u"SetDynCollisionModel(e,model)");
    const std::string what = c.value ? Utf16ToUtf8(c.value) : "missing";
    EXPECT_EQ(Collision().model, c.model) << what;
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << what;
    } else {
      // A row that succeeds, including NOTATYPE, must log nothing at all.
      EXPECT_TRUE(log.Lines().empty()) << what;
    }
  }
}

TEST_F(CollisionCommandsTest, CollisionSettingsSwitchTheWorldAndEntityTests) {
  // One flag switches world tests off and leaves entity tests on. With two flags, world tests come
  // back on and entity tests go off.
  Run(u"CollisionSettings(e,0)");
  EXPECT_FALSE(Collision().testsWorld);
  EXPECT_TRUE(Collision().testsEntities);
  Run(u"CollisionSettings(e,1,0)");
  EXPECT_TRUE(Collision().testsWorld);
  EXPECT_FALSE(Collision().testsEntities);
  // A missing entity and a call with only the entity name are each logged.
  Run(u"CollisionSettings(nobody,1) CollisionSettings(e)");
  EXPECT_TRUE(Logged(u"CollisionSettings cannot find entity:nobody"));
  EXPECT_TRUE(Logged(u"CollisionSettings incorrect parameter count"));
}

}  // namespace
}  // namespace zy
