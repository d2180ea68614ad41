// The entity commands run as script text: creation forms, placement and
// matrices, visual binding forms, properties and their messages, puid
// queries, self-deletion, DoProjectile and the placeholder substitution of
// the scripts it queues.
#include "scene/entity/entity_commands.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/float_text.hpp"
#include "base/rotation.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/entity/script_placeholders.hpp"
#include "scene/records/visual_db.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// A visual "Ship" with a root node "body" and a node "gun" below it.
std::unique_ptr<ZyVisual> Ship(std::u16string name) {
  auto visual = std::make_unique<ZyVisual>(std::move(name));
  auto body = std::make_unique<ZyNode>();
  body->Frame().name = u"body";
  body->SetMesh(std::make_shared<CZyMesh>());
  body->Mesh()->material = std::make_unique<ZyMaterial>();
  visual->AppendNode(std::move(body));
  auto gun = std::make_unique<ZyNode>();
  gun->Frame().name = u"gun";
  // The gun names body as its base and sits 5 along z. Projectile tests launch from it on a ship
  // at (0, 1, 0), expecting (0, 1, 5).
  gun->Frame().baseName = u"body";
  gun->Frame().matrix = TranslationMatrix({0, 0, 5});
  visual->AppendNode(std::move(gun));
  return visual;
}

class EntityCommandsTest : public ::testing::Test {
 protected:
  // The context reads the fixture's members each time it is called. Frame time comes from
  // `frameTime` and the camera from `camera`, so tests can change them between runs. Creation time
  // is fixed at 77 ms. The ray cast records each call and answers with `hit`, which is no hit
  // unless a test sets one.
  EntityCommandsTest() {
    // Two visuals of the same shape, told apart only by name.
    visuals.AddVisual(Ship(u"Ship"));
    visuals.AddVisual(Ship(u"Gun"));
    EntityCommandContext context;
    context.entities = &entities;
    context.visuals = &visuals;
    context.frameTimeMs = [this] { return frameTime; };
    context.nowMs = [] { return 77u; };
    context.camera = [this] { return camera; };
    context.rayCast = [this](const Point3& from, const Point3& to, uint32_t filter,
                             uint32_t self, float reach) -> std::optional<ProjectileHit> {
      rays.push_back({from, to});
      lastFilter = filter;
      lastSelf = self;
      lastReach = reach;
      return hit;
    };
    RegisterEntityCommands(commands, std::move(context));
  }
  void Run(std::u16string_view text) { commands.RunText(text); }
  ZyEntity* Find(std::u16string_view name) { return entities.FindByName(name); }
  DynValueSystem& Values() { return commands.DynValues(); }
  std::u16string Text(std::u16string_view dyn) {
    std::u16string text;
    Values().GetValue(dyn, text);
    return text;
  }
  // Takes the texts queued on the pending queue, in order.
  std::vector<std::u16string> Queued() {
    std::vector<std::u16string> texts;
    while (auto record = commands.Pending().TakeReady(0, 0)) texts.push_back(record->text);
    return texts;
  }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  ZyEntityWorld entities;
  ZyVisualDB visuals;
  uint32_t frameTime = 1000;
  Matrix4 camera = kIdentityMatrix4;
  std::optional<ProjectileHit> hit;
  std::vector<std::pair<Point3, Point3>> rays;
  uint32_t lastFilter = 0;
  uint32_t lastSelf = 0;
  float lastReach = 0.0f;
};

TEST_F(EntityCommandsTest, CreateEntityForms) {
  // With no arguments the name is "uid_" plus the uid, here uid_1. The second argument is the
  // puid. The third is a task entry and the fourth names the automation; without them automation
  // stays null.
  Run(u"CreateEntity() CreateEntity(tank,42) CreateEntity(bot,0,Patrol(1),walker)");
  ZyEntity* unnamed = Find(u"uid_1");
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->CreatedMs(), 77u);
  EXPECT_EQ(unnamed->automation, nullptr);
  EXPECT_EQ(entities.FindByPuid(42), Find(u"tank"));
  const ZyEntity* bot = Find(u"bot");
  ASSERT_NE(bot, nullptr);
  ASSERT_NE(bot->automation, nullptr);
  EXPECT_EQ(bot->automation->name, u"walker");
  EXPECT_EQ(bot->automation->tasks, std::vector<std::u16string>{u"Patrol(1)"});
  EXPECT_EQ(bot->Puid(), 0u);

  Run(u"CreateEntity(a,1,b,c,d) CreateEntity(x,forty)");
  EXPECT_TRUE(log.Contains(u"CreateEntity incorrect parameter count: 5"));
  EXPECT_TRUE(log.Contains(u"CreateEntity conversion to ULONG failed:forty"));
  // Both refused creations leave the count at the three entities made before.
  EXPECT_EQ(entities.Count(), 3u);
}

TEST_F(EntityCommandsTest, DeleteAndRecreateInOneTextReusesTheUid) {
  Run(u"CreateEntity(a) CreateEntity(b) DeleteEntity(a) CreateEntity(c) DeleteEntity(ghost)");
  // Deleting `a` frees uid 1 within the same text, and `c` takes it, although `b` was created
  // later.
  EXPECT_EQ(Find(u"c")->Uid(), 1u);
  EXPECT_EQ(Find(u"a"), nullptr);
  EXPECT_TRUE(log.Contains(u"DeleteEntity cannot find entity:ghost"));
  Run(u"ClearRuntimeEntities()");
  EXPECT_EQ(entities.Count(), 0u);
}

TEST_F(EntityCommandsTest, SetEntityPositionFormsAndMessages) {
  Values().AddVector(u"spot", {4, 5, 6});
  Values().AddInt(u"number", 3);
  Run(u"CreateEntity(e) SetEntityPosition(e,1,2,3)");
  EXPECT_EQ(Find(u"e")->Position(), (Vector3{1, 2, 3}));
  Run(u"SetEntityPosition(e,spot)");
  EXPECT_EQ(Find(u"e")->Position(), (Vector3{4, 5, 6}));
  EXPECT_EQ(Find(u"e")->body.previousPosition, (Vector3{4, 5, 6})) << "the motion is reset";
  // The number dyn is refused as the wrong type, and 1e999 as not finite. A missing entity is
  // reported with a different prefix in the three-number and the vector forms. A lone argument is
  // a count error.
  Run(u"SetEntityPosition(e,number) SetEntityPosition(e,1e999,0,0) SetEntityPosition(no,1,2,3) "
      u"SetEntityPosition(no,spot) SetEntityPosition(e)");
  EXPECT_EQ(Find(u"e")->Position(), (Vector3{4, 5, 6})) << "refused input changes nothing";
  const std::vector<std::u16string> expected = {
      u"ProcessPendingCommands-CMD_SetEntityPosition invalid type request:number",
      u"SetEntityPosition refused a number that is not finite:1e999",
      u"SetEntityPosition cannot find entity:no",
      u"ProcessPendingCommands-CMD_SetEntityPosition cannot find entity:no",
      u"ProcessPendingCommands-CMD_SetEntityPosition incorrect parameter count: 1"};
  EXPECT_EQ(log.Lines(), expected);
}

TEST_F(EntityCommandsTest, SetEntityMatrixTakesNineOrSixteenNumbers) {
  // The nine-number form ends in the position (7, 8, 9). The rest turns the entity so its forward
  // (0, 0, -1) points along +x.
  Run(u"CreateEntity(e) SetEntityMatrix(e,1|0|0|0|1|0|7|8|9)");
  const ZyEntity* e = Find(u"e");
  EXPECT_EQ(e->Position(), (Vector3{7, 8, 9}));
  EXPECT_NEAR(RotateDirection(e->Matrix(), {0, 0, -1}).x, 1.0f, 1e-6f) << "forward is x";
  EXPECT_EQ(e->body.previousPosition, (Vector3{0, 0, 0})) << "the jump becomes velocity";

  // Sixteen numbers give the full matrix, here a plain translation.
  Run(u"SetEntityMatrix(e,1|0|0|0|0|1|0|0|0|0|1|0|10|20|30|1)");
  EXPECT_EQ(e->Matrix(), TranslationMatrix({10, 20, 30}));
  Run(u"SetEntityMatrix(e,1|2|3) SetEntityMatrix(ghost,1|0|0|0|1|0|0|0|0)");
  EXPECT_TRUE(log.Contains(u" SetEntityMatrix - SetEntityMatrix MoveToPosition bad string format:1|2|3"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands- SetEntityMatrix cannot find entity:ghost"));
  // Neither refusal changed the matrix.
  EXPECT_EQ(e->Matrix(), TranslationMatrix({10, 20, 30}));
}

TEST_F(EntityCommandsTest, MatricesAndPositionsGoIntoDynamicValues) {
  Values().AddMatrix(u"m", kIdentityMatrix);
  Values().AddString(u"mt", u"");
  Values().AddVector(u"v", {});
  Values().AddString(u"vt", u"");
  Values().AddInt(u"flag", 0);
  DynMatrix placed = TranslationMatrix({1.5f, 2, 3});
  Values().AddMatrix(u"placed", placed);
  // The flag dyn is set to 1 on success. A matrix dyn gets the matrix itself, a string dyn its
  // nine-number text with two decimals. A vector dyn gets the position, a string dyn three
  // comma-separated numbers with six decimals.
  Run(u"CreateEntity(e,9) SetEntityMatrixByPUID(9,placed,flag) EntityMatrixToDyn(e,m) "
      u"EntityMatrixToDyn(e,mt) SetEntityPosToDyn(e,v) SetEntityPosToDyn(e,vt)");
  const ZyEntity* e = Find(u"e");
  EXPECT_EQ(e->Matrix(), placed);
  EXPECT_EQ(e->body.previousPosition, (Vector3{1.5f, 2, 3})) << "ByPUID resets the motion";
  EXPECT_EQ(Text(u"flag"), u"1");
  EXPECT_EQ(Values().GetByName(u"m")->matrix, placed);
  EXPECT_EQ(Text(u"mt"), u"0.00|0.00|-1.00|0.00|1.00|0.00|1.50|2.00|3.00");
  EXPECT_EQ(Values().GetByName(u"v")->vector.x, 1.5f);
  EXPECT_EQ(Text(u"vt"), u"1.500000,2.000000,3.000000");
  Run(u"SetEntityMatrixByPUID(9,mt) SetEntityMatrixByPUID(x9,placed) EntityMatrixToDyn(e,none)");
  EXPECT_TRUE(log.Contains(u"SetEntityMatrixByPUID invalid type request:mt"));
  EXPECT_TRUE(log.Contains(u"SetEntityMatrixByPUID conversion to ULONG failed:x9"));
  EXPECT_TRUE(log.Contains(u"EntityMatrixToDyn setvalue cannot find id:none"));
}

// One BindVisual case, checked on e's last bound visual; `linked` tells whether it has a link
// frame.
struct BindCase {
  const char16_t* text;
  size_t bound;  // visuals on "e" afterwards
  Attachment kind;
  bool linked;
  const char16_t* message;  // nullptr: none
};

// CAMERA is matched only in capitals, while visual names match in any case (`ship`). A link parent
// must be a visual already bound on e: Gun is not, Ship is. A fifth argument other than CAMERA
// leaves a node link.
TEST_F(EntityCommandsTest, BindVisualForms) {
  const BindCase cases[] = {
      {u"BindVisual(e,ship)", 2, Attachment::kNone, false, nullptr},
      {u"BindVisual(e,Gun,CAMERA)", 2, Attachment::kCamera, false, nullptr},
      {u"BindVisual(e,Gun,camera)", 1, Attachment::kNone, false, u"BindVisual 3 param no valid :camera"},
      {u"BindVisual(e,Gun,Ship,gun)", 2, Attachment::kNode, true, nullptr},
      {u"BindVisual(e,Gun,Ship,gun,CAMERA)", 2, Attachment::kCamera, true, nullptr},
      {u"BindVisual(e,Gun,Ship,gun,x)", 2, Attachment::kNode, true, nullptr},
      {u"BindVisual(e,Gun,Ship,gun,CAMERA,6)", 1, Attachment::kNone, false,
       u"BindVisual incorrect parameter count: 6"},
      {u"BindVisual(e,Nope)", 1, Attachment::kNone, false, u"BindVisual cannot find visual:Nope"},
      {u"BindVisual(e,Gun,Gun,gun)", 1, Attachment::kNone, false, u"BindVisual cannot find link parent:Gun"},
      {u"BindVisual(e,Gun,Ship,barrel)", 1, Attachment::kNone, false,
       u"BindVisual cannot find link node:barrel"},
      {u"BindVisual(f,Gun)", 1, Attachment::kNone, false, u"BindVisual cannot find entity:f"},
      {u"BindVisualByPuid(5,Gun,Ship,gun)", 2, Attachment::kNode, true, nullptr},
      {u"BindVisualByPuid(five,Gun)", 1, Attachment::kNone, false,
       u"BindVisualByPuid conversion to ULONG failed:five"},
      {u"BindVisualByPuid(5,Gun,Ship,barrel)", 1, Attachment::kNone, false,
       u"BindVisualByPuid cannot find link node:barrel"},
  };
  for (const auto& c : cases) {
    // Each case starts afresh from e (puid 5) with Ship bound, so a successful bind leaves 2
    // visuals and a refused one 1.
    entities.RemoveAll();
    log.Clear();
    Run(u"CreateEntity(e,5) BindVisual(e,Ship)");
    Run(c.text);
    const ZyEntity* e = Find(u"e");
    ASSERT_EQ(e->Visuals().size(), c.bound) << ::testing::PrintToString(std::u16string(c.text));
    const ZyBoundVisual& last = e->Visuals().back();
    EXPECT_EQ(last.attachment, c.kind) << ::testing::PrintToString(std::u16string(c.text));
    EXPECT_EQ(last.linkFrame != nullptr, c.linked);
    if (c.linked) {
      // The link's visual is the Ship instance bound first, not the database's Ship.
      EXPECT_EQ(last.linkVisual, e->Visuals().front().instance.get());
    }
    if (c.message) {
      EXPECT_EQ(log.Lines(), std::vector<std::u16string>{c.message});
    } else {
      EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    }
  }
}

TEST_F(EntityCommandsTest, AttachmentsMoveAndBoundVisualsGo) {
  // The third bind hangs a Ship copy from Gun's gun node. MoveAttachments then moves whatever
  // hangs from Gun's gun to Ship's gun.
  Run(u"CreateEntity(e,3) BindVisual(e,Ship) BindVisual(e,Gun) BindVisual(e,Ship,Gun,gun) "
      u"MoveAttachments(e,Gun,gun,Ship,gun)");
  ZyEntity* e = Find(u"e");
  ASSERT_EQ(e->Visuals().size(), 3u);
  EXPECT_EQ(e->Visuals()[2].linkVisual, e->Visuals()[0].instance.get()) << "the Ship copy hangs from Ship";
  // A source node with nothing attached moves nothing and logs nothing, so the expected messages
  // start with the Nope visual.
  Run(u"MoveAttachments(e,Gun,nothing,Ship,gun) MoveAttachments(e,Nope,gun,Ship,gun) "
      u"MoveAttachmentsPuid(3,Gun,gun,Nope,gun) MoveAttachmentsPuid(3,Gun,gun,Ship,nope) "
      u"MoveAttachments(x,a,b,c,d) MoveAttachmentsPuid(4,a,b,c,d)");
  const std::vector<std::u16string> expected = {
      u"MoveAttachments cannot find visualSrc:Nope", u"MoveAttachments cannot find visualTarget:Nope",
      u"MoveAttachments cannot find nodeTarget:nope", u"MoveAttachments cannot find entity by name:x",
      u"MoveAttachments cannot find entity by puid:4"};
  EXPECT_EQ(log.Lines(), expected);

  // Only the Ship copy hung from gun goes.
  Run(u"RemoveVisualsByNode(e,gun)");
  EXPECT_EQ(e->Visuals().size(), 2u);
  // RemoveEntityAttachedVisuals removes the camera-attached Gun again.
  Run(u"BindVisual(e,Gun,CAMERA) RemoveEntityAttachedVisuals(e)");
  EXPECT_EQ(e->Visuals().size(), 2u);
  // The name matches in any case, so `ship` removes Ship and leaves Gun.
  Run(u"RemoveEntityVisualByName(e,ship)");
  ASSERT_EQ(e->Visuals().size(), 1u);
  EXPECT_EQ(e->Visuals()[0].instance->Name(), u"Gun");
}

TEST_F(EntityCommandsTest, PropertiesByNameAndByPuid) {
  Values().AddString(u"out", u"");
  Values().AddInt(u"found", 7);
  // Adding an existing key replaces its value: hp ends as 20 and the count stays 1.
  Run(u"CreateEntity(e,12) AddEntityProperty(e,hp,10) AddEntityProperty(e,hp,20) "
      u"GetEntityProperty(e,hp,out)");
  EXPECT_EQ(Text(u"out"), u"20");
  EXPECT_EQ(Find(u"e")->Properties()->Count(), 1u);
  Run(u"GetEntityPropertyPuid(12,mana,out,found)");
  EXPECT_EQ(Text(u"found"), u"0");
  EXPECT_TRUE(log.Lines().empty()) << "with a found flag a missing key is no error";
  Run(u"SetEntityPropertyPuid(12,hp,30) GetEntityPropertyPuid(12,hp,out,found)");
  EXPECT_EQ(Text(u"out"), u"30");
  EXPECT_EQ(Text(u"found"), u"1");

  Run(u"CreateEntity(bare) GetEntityProperty(bare,hp,out) SetEntityProperty(bare,hp,1) "
      u"DeleteEntityProperty(bare,hp) AddEntityPropertyPuid(99,k,v) GetEntityPropertyPuid(12,mana,out) "
      u"GetEntityProperty(e,hp,nothere) DeleteEntityPropertyPuid(12,hp) GetEntityProperty(e,hp,out)");
  // Each failure is logged in its own command's wording, with the error code that the expected
  // lines give.
  const std::vector<std::u16string> expected = {
      u"bare hp GetProperty entityDB::GetProperty failed error code:3",
      u"SetProperty entityDB::SetProperty failed error code 3",
      u"DeleteEntityProperty entityDB::DeleteProperty failed error code 5",
      u"AddEntityPropertyPuid entityDB::AddProperty failed error code 2",
      u"GetEntityPropertyPuid entityDB::GetEntityPropertyPuid failed error code 0",
      u"GetProperty setvalue cannot find id:nothere",
      u"e hp GetProperty entityDB::GetProperty failed error code:0"};
  EXPECT_EQ(log.Lines(), expected);
}

TEST_F(EntityCommandsTest, PuidQueriesAndTheTypeOneListing) {
  Values().AddInt(u"exists", -1);
  Values().AddString(u"list", u"");
  // `b` has no puid. Puid 5 is checked below, and a negative puid fails the unsigned conversion.
  Run(u"CreateEntity(a,5) SetEntityPosition(a,1,2,3) CreateEntity(b) DoesPuidExist(5,exists)");
  EXPECT_EQ(Text(u"exists"), u"1");
  Run(u"DoesPuidExist(6,exists)");
  EXPECT_EQ(Text(u"exists"), u"0");
  Run(u"DoesPuidExist(-6,exists)");
  EXPECT_TRUE(log.Contains(u"DoesPuidExist conversion to ULONG failed:-6"));

  auto other = std::make_unique<ZyEntity>(u"menu");
  other->SetType(2);
  entities.Add(std::move(other));
  // The separator comes first, then the target dyn, then field letters. The type-2 entity `menu`
  // is left out, and `b` is listed before `a`. The expected text pins each field and its trailing
  // separator.
  Run(u"EntityPuidsToDyn(;,list,n,p,x,s)");
  EXPECT_EQ(Text(u"list"), u"b;0;0.000000,0.000000,0.000000;a;5;1.000000,2.000000,3.000000;");
  Run(u"EntityPuidsToDyn(/,list,a,m)");
  EXPECT_EQ(Text(u"list"),
            u"////0.00|0.00|-1.00|0.00|1.00|0.00|0.00|0.00|0.00/"
            u"////0.00|0.00|-1.00|0.00|1.00|0.00|1.00|2.00|3.00/");
}

TEST_F(EntityCommandsTest, SelfDeletionIsSetFromTheFrameTime) {
  Run(u"CreateEntity(a,8) CreateEntity(b) EntityToSelfDelete(a,500)");
  // The start is the frame time at the command, 1000 ms, not the 77 ms creation time.
  EXPECT_EQ(Find(u"a")->selfDeleteStartMs, 1000u);
  EXPECT_EQ(Find(u"a")->selfDeleteLifetimeMs, 500u);
  frameTime = 3000;
  // At 3000 ms, AllEntitiesSetSelfDelete(200,150) starts every entity at 3000 - 150 = 2850 ms with
  // a lifetime of 200 ms. This overwrites a's 50 ms set just before.
  Run(u"EntityToSelfDeletePuid(8,50) AllEntitiesSetSelfDelete(200,150) EntityToSelfDelete(zz,1)");
  EXPECT_EQ(Find(u"b")->selfDeleteStartMs, 2850u);
  EXPECT_EQ(Find(u"b")->selfDeleteLifetimeMs, 200u);
  EXPECT_EQ(Find(u"a")->selfDeleteLifetimeMs, 200u);
  EXPECT_TRUE(log.Contains(u"EntityToSelfDelete cannot find entity:zz"));
  // Both expire at 2850 + 200 = 3050 ms, before 3051.
  EXPECT_EQ(entities.DeleteExpired(3051), 2u);
}

TEST(ScriptPlaceholdersTest, SubstitutionIsSinglePassLongestMatchAndEncoded) {
  struct Case {
    const char16_t* script;
    std::vector<Placeholder> placeholders;
    const char16_t* expected;
  };
  // $SIMNAME wins over its prefix $SIM; a lone $SIM is replaced, leaving "NAME". Replaced text is
  // not scanned again, so a value of $THIS stays. Brackets, commas and quotes in values become
  // bracket tokens.
  const Case cases[] = {
      {u"Log($THIS,$THIS)", {{u"$THIS", u"p"}}, u"Log(p,p)"},
      {u"Hit($SIMNAME,$SIMTYPE,$SIM)",
       {{u"$SIM", u""}, {u"$SIMNAME", u"rock"}, {u"$SIMTYPE", u"1"}},
       u"Hit(rock,1,)"},
      {u"Hit($SIMNAME)", {{u"$SIM", u""}}, u"Hit(NAME)"},
      {u"Log($NAME)", {{u"$NAME", u"x) QuitApp("}}, u"Log(x[RB] QuitApp[LB])"},
      {u"Log($NAME)", {{u"$NAME", u"$THIS"}, {u"$THIS", u"no"}}, u"Log($THIS)"},
      {u"Say($NAME)", {{u"$NAME", u"a,b'c\"d@e&f"}}, u"Say(a[CM]b[HY]c[QT]d[AT]e[AM]f)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubstitutePlaceholders(c.script, c.placeholders), c.expected)
        << ::testing::PrintToString(std::u16string(c.script));
  }
}

TEST_F(EntityCommandsTest, DoProjectileLaunchesFromTheCameraAndQueuesItsScript) {
  // Argument order as traced here: size 0.5, visual Gun, burst 2, offset 3, weight 1.5, gravity 0,
  // aerodynamics 0.1, range 100, lifetime 2000, then the entity, world and sim scripts.
  camera = TranslationMatrix({0, 10, 0});
  Run(u"CreateEntity(gunner) "
      u"DoProjectile(gunner,0.5,Gun,2,3,1.5,0,0.1,100,2000,Hit($THIS),Wall(),Shot($THIS,$SIMNAME,$SIMTYPE))");
  // The projectile is the second entity created, so it takes uid 2.
  ZyEntity* shot = Find(u"uid_2");
  ASSERT_NE(shot, nullptr) << ::testing::PrintToString(log.Lines());
  // The camera at (0, 10, 0) moved 3 along its z gives (0, 10, 3).
  EXPECT_EQ(shot->Position(), (Vector3{0, 10, 3})) << "the camera moved along its z by the offset";
  EXPECT_EQ(shot->body.movementModel, kModelProjectile);
  EXPECT_EQ(shot->body.burstForce, (Vector3{0, 0, 2}));
  EXPECT_EQ(shot->body.Tuning().weight, 1.5f);
  EXPECT_EQ(shot->body.Tuning().gravityFactor, 0.0f);
  EXPECT_EQ(shot->body.Tuning().aerodynamics, 0.1f);
  EXPECT_EQ(shot->body.velocity, (Vector3{0, 0, 0})) << "launched at rest, the burst does the rest";
  EXPECT_EQ(shot->selfDeleteStartMs, 1000u);
  EXPECT_EQ(shot->selfDeleteLifetimeMs, 2000u);
  ASSERT_EQ(shot->Visuals().size(), 1u);
  EXPECT_EQ(shot->Visuals()[0].instance->Name(), u"Gun");
  ASSERT_EQ(shot->collision.objects.size(), 1u);
  const ZyCollisionObject& t1 = shot->collision.objects[0];
  EXPECT_EQ(t1.name, u"T1");
  EXPECT_EQ(t1.size, 0.5f);
  ASSERT_EQ(t1.entityEvents.size(), 1u);
  ASSERT_EQ(t1.worldEvents.size(), 1u);
  EXPECT_EQ(t1.entityEvents[0].script, u"Hit($THIS)");
  EXPECT_EQ(t1.worldEvents[0].script, u"Wall()");
  EXPECT_EQ(t1.entityEvents[0].repeatMode,
            commands.LookupKeyword(KeywordMap::kCollisionKind, u"REPEAT_NONE"));
  EXPECT_EQ(t1.entityEvents[0].filter, commands.LookupKeyword(KeywordMap::kCollisionKind, u"ALL"));
  EXPECT_EQ(shot->collision.model, commands.LookupKeyword(KeywordMap::kPhysicsModel, u"PROJECTILE"));

  ASSERT_EQ(rays.size(), 1u) << "range and no gravity: an instant test";
  EXPECT_EQ(rays[0].first.z, 3.0f);
  EXPECT_EQ(rays[0].second.z, 100.0f) << "to the start matrix at (0, 0, range)";
  // The hit test is given the fixed reach 9999999, apart from the range 100 that sets the ray's
  // end.
  EXPECT_EQ(lastReach, 9999999.0f);
  EXPECT_EQ(lastSelf, shot->Uid()) << "the projectile does not hit itself";
  // No hit: only $SIM (the start of the longer names) and $THIS are replaced.
  EXPECT_EQ(Queued(), std::vector<std::u16string>{u"Shot(uid_2,NAME,TYPE)"});
}

TEST_F(EntityCommandsTest, DoProjectileHitNamesAreEncodedAndGravityMeansNoTest) {
  // With a hit, its name and type fill $SIMNAME and $SIMTYPE. The name's brackets are encoded, so
  // it cannot close the Shot call.
  hit = ProjectileHit{u"evil) QuitApp(", 2};
  Run(u"DoProjectile(,1,Gun,-2,0,1,0,0,50,0,,,Shot($SIMNAME,$SIMTYPE))");
  ASSERT_EQ(rays.size(), 1u);
  EXPECT_EQ(rays[0].second.z, -50.0f) << "a negative burst tests backwards";
  // A lifetime of 0 leaves the shot without self-deletion.
  EXPECT_EQ(Find(u"uid_1")->selfDeleteLifetimeMs, 0u);
  Run(u"DoProjectile(,1,Gun,2,0,1,1,0,50,0,,,Second($SIMNAME))");
  EXPECT_EQ(rays.size(), 1u) << "gravity: no instant test";
  // The second launch had gravity, so no ray was cast and its script is queued with $SIMNAME left
  // as is.
  EXPECT_EQ(Queued(), (std::vector<std::u16string>{u"Shot(evil[RB] QuitApp[LB],2)",
                                                   u"Second($SIMNAME)"}));
}

TEST_F(EntityCommandsTest, DoProjectileStartMatricesAndRefusals) {
  Values().AddMatrix(u"start", TranslationMatrix({5, 0, 0}));
  // A fourteenth argument names a matrix dyn, and the shot starts at its translation (5, 0, 0).
  Run(u"DoProjectile(,1,Gun,1,0,1,1,0,0,0,,,,start)");
  EXPECT_EQ(Find(u"uid_1")->Position(), (Vector3{5, 0, 0}));
  // Puid, visual and node pick a start on a bound visual: the ship at (0, 1, 0) plus the gun's 5
  // along z.
  Run(u"CreateEntity(ship,77) SetEntityPosition(ship,0,1,0) BindVisual(ship,Ship) "
      u"DoProjectile(,1,Gun,1,0,1,1,0,0,0,,,,77,Ship,gun)");
  EXPECT_EQ(Find(u"uid_3")->Position(), (Vector3{0, 1, 5})) << "from the gun node of the ship";
  const size_t count = entities.Count();
  Run(u"DoProjectile(ghost,1,Gun,1,0,1) DoProjectile(,1,Nope,1,0,1) "
      u"DoProjectile(,1,Gun,1,0,1,1,0,0,0,,,,nomatrix) DoProjectile(,1,Gun,1,0,1,1,0,0,0,,,,77,Ship,x) "
      u"DoProjectile(,1,Gun,1e999,0,1) DoProjectile(,1,Gun,1,0)");
  EXPECT_EQ(entities.Count(), count) << "nothing launched";
  const std::vector<std::u16string> expected = {
      u"DoProjectile cannot find specified entity for filter uid:ghost",
      u"DoProjectile cannot find specified visual:Nope",
      u"DoProjectile getvalue cannot find id:nomatrix",
      u"DoProjectile entity/vis/node:77/Ship/x",
      u"DoProjectile refused a number that is not finite:1e999",
      u"DoProjectile incorrect parameter count: 5"};
  EXPECT_EQ(log.Lines(), expected);
}

TEST_F(EntityCommandsTest, SimProjectileTestsAndScriptsWithoutLaunching) {
  hit = ProjectileHit{u"crate", 1};
  // With an empty visual, SimProjectile only casts the ray and queues its script. $THIS is the
  // gunner's name, and the hit fills the other two.
  Run(u"CreateEntity(gunner) SimProjectile(gunner,1,,1,0,1,0,0,30,0,,,Seen($THIS,$SIMNAME,$SIMTYPE))");
  // Only the gunner exists, so nothing was launched.
  EXPECT_EQ(entities.Count(), 1u);
  ASSERT_EQ(rays.size(), 1u);
  EXPECT_EQ(Queued(), std::vector<std::u16string>{u"Seen(gunner,crate,1)"});
}

TEST_F(EntityCommandsTest, FadeRangeReachesEveryBoundMesh) {
  Run(u"CreateEntity(e) BindVisual(e,Ship) SetEntityFadeRange(e,100,200) SetEntityFadeRange(x,1,2) "
      u"SetEntityPopoutRadius(e,50)");
  // The fade range lands on the material of the bound instance's first node mesh.
  const ZyMaterial& material = *Find(u"e")->Visuals()[0].instance->NodeAt(0)->Mesh()->material;
  EXPECT_EQ(material.fadeStart, 100.0f);
  EXPECT_EQ(material.fadeEnd, 200.0f);
  EXPECT_EQ(Find(u"e")->popOutRadius, 50.0f);
  EXPECT_TRUE(log.Contains(u"SetEntityFadeRange cannot find entity:x"));
}

}  // namespace
}  // namespace zy

namespace zy {
namespace {

// The lights of an entity's LIGHT modifiers, in list order.
std::vector<const ZyLight*> EntityLights(const ZyEntity& entity) {
  std::vector<const ZyLight*> lights;
  if (!entity.Animation()) return lights;
  for (const ZyModifier& modifier : entity.Animation()->Modifiers().Items()) {
    const auto* data = std::get_if<LightModifierData>(&modifier.data);
    // Both the kind and the data type must match, so a LIGHT modifier holding other data is
    // skipped.
    if (modifier.kind == kModifierLight && data) lights.push_back(data->light.get());
  }
  return lights;
}

TEST_F(EntityCommandsTest, AddLightModifierGivesTheEntityALight) {
  // Arguments after the entity: parent visual and node (empty here), red, green and blue, then an
  // optional range.
  Run(u"CreateEntity(sun) AddLightModifier(sun,,,1,0.5,0) CreateEntity(lamp) "
      u"AddLightModifier(lamp,,,0,0,1,40)");
  const ZyEntity& sun = *Find(u"sun");
  ASSERT_EQ(EntityLights(sun).size(), 1u);
  const ZyLight& light = *EntityLights(sun)[0];
  // The range 0 gives a w of 0 in the position, which is a directional light.
  EXPECT_EQ(light.position[3], 0.0f) << "range 0: directional";
  EXPECT_EQ(light.material.EffectiveColor().diffuse, (Rgba{1, 0.5f, 0, 1}));
  // The emission is the colour halved: (1, 0.5, 0) gives (0.25, 0.125, 0).
  EXPECT_EQ(light.material.EffectiveColor().emission, (Rgba{0.25f, 0.125f, 0, 1}));
  const ZyLight& lamp = *EntityLights(*Find(u"lamp")).at(0);
  EXPECT_EQ(lamp.position[3], 1.0f) << "a point light";
  EXPECT_EQ(lamp.range, 40.0f);

  Run(u"AddLightModifier(ghost,,,1,1,1) AddLightModifier(sun,Ship,body,1,1,1) "
      u"AddLightModifier(sun,,,1,1e40,1) AddLightModifier(sun,,,1,1,1,-3) AddLightModifier(sun,1)");
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_AddLightModifier cannot find entity:ghost"));
  EXPECT_TRUE(
      log.Contains(u"ProcessPendingCommands-CMD_AddLightModifier cannot find parent visual:Ship"));
  EXPECT_TRUE(log.Contains(u"AddLightModifier range must not be negative:-3"));
  EXPECT_TRUE(log.Contains(u"AddLightModifier incorrect parameter count: 2"));
  EXPECT_EQ(EntityLights(sun).size(), 1u) << "nothing refused was added";
}

}  // namespace
}  // namespace zy
