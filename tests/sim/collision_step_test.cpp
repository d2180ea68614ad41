// The collision procedures on an octree built in memory: a biped standing
// on its stand ray, wheels and ground contact, legs, the sphere sweep, and
// projectiles: the nearer contact, the side of the target that was struck,
// the push, the event scripts and their repeat rules, and world objects
// whose collision was switched off.
#include "sim/collision/collision_step.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/text.hpp"
#include "sim/collision/collision_detect.hpp"
#include "sim/collision/collision_procedures.hpp"
#include "tests/sim/collision_test_support.hpp"

namespace zy {
namespace {

using testing::AddFloor;
using testing::AddNodedEntity;
using testing::AddWall;
using testing::AddWorldObject;
using testing::HeadingMatrix;

// Gives every test an empty 100-unit octree and hooks the collision step into the physics
// processor, so each processor step also runs the collision procedures.
class CollisionStepTest : public ::testing::Test {
 protected:
  CollisionStepTest() {
    world.SetTree(std::make_unique<ZyOctTree>(100.0f));
    processor.SetStepHooks(&hooks);
  }
  ZyOctTree& Tree() { return *world.Tree(); }
  // Each iteration steps at the current time and then advances the fake clock by 16 ms, starting
  // from 1000.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      processor.Step(clock.NowMs());
      clock.Advance(16);
    }
  }
  // Fills only what the procedures read: name, kind, size, node index, and a visual name of Body.
  ZyCollisionObject& AddObject(ZyEntity& entity, std::u16string id, int32_t kind, float size,
                               int32_t node) {
    ZyCollisionObject& object = entity.collision.objects.emplace_back();
    object.name = std::move(id);
    object.kind = kind;
    object.size = size;
    object.visualName = u"Body";
    object.nodeIndex = node;
    return object;
  }
  // A projectile that moved from `from` along `heading` by `length` in this step.
  ZyEntity* Projectile(Vector3 heading, Point3 from, float length) {
    // The shot carries one object T1. Its entity event and world event scripts use placeholders,
    // so the posted text shows what was substituted.
    ZyEntity* shot = entities.Add(std::make_unique<ZyEntity>(u"shot"));
    shot->collision.model = kColTypeProjectile;
    ZyCollisionObject& t1 = shot->collision.objects.emplace_back();
    t1.name = u"T1";
    ZyCollisionEvent event;
    event.script = u"Hit($NAME $QUAD $TYPE $CUID)";
    t1.entityEvents.push_back(event);
    event.script = u"Wall($TYPE $THIS $objectID)";
    t1.worldEvents.push_back(event);
    // Resetting motion at `from` and then moving only the matrix makes the step see a sweep from
    // `from` to `from + heading * length`.
    shot->SetMatrixAndResetMotion(HeadingMatrix(heading, from));
    SetMatrixPosition(shot->Matrix(), from + heading * length);
    return shot;
  }
  // A target with one collision sphere of radius 1 at its origin.
  ZyEntity* Target(std::u16string name, Point3 at) {
    ZyEntity* target = AddNodedEntity(entities, std::move(name), at, {{u"core", {}}});
    AddObject(*target, u"S", kColSphere, 1.0f, 0);
    return target;
  }

  ZyEntityWorld entities;
  ZyWorldData world;
  FakeClock clock{1000};
  WorldGate gate;
  ZyPhysicsProcessor processor{entities, world, gate, clock};
  std::vector<std::u16string> posted;
  // Every script the step posts is collected here for the tests to compare.
  CollisionStep step{entities, world, [this](std::u16string s) { posted.push_back(std::move(s)); }};
  testing::CollisionHooks hooks{step};
};

TEST_F(CollisionStepTest, ABipedDroppedOntoTheFloorStandsOnItsStandRay) {
  AddFloor(Tree(), AddWorldObject(world, u"floor"), 0.0f, -50, 50, -50, 50);
  ZyEntity* biped = AddNodedEntity(entities, u"walker", {0, 10, 0}, {{u"root", {}}});
  biped->body.movementModel = kModelBiped;
  biped->collision.model = kColTypeBiped;
  AddObject(*biped, u"STAND", kColStandRay, 2.0f, 0);
  // After 120 steps of 16 ms from y 10, the stand ray of length 2 holds the biped at floor 0 plus
  // 2.
  Steps(120);
  EXPECT_NEAR(biped->Position().y, 2.0f, 0.05f);
  EXPECT_TRUE(biped->body.Tuning().onGround);
  EXPECT_EQ(biped->collision.objects[0].hit, 1);
  Steps(300);
  EXPECT_NEAR(biped->Position().y, 2.0f, 0.05f) << "and it stays there";
}

TEST_F(CollisionStepTest, ABipedWhoseVisualWentFallsThrough) {
  AddFloor(Tree(), AddWorldObject(world, u"floor"), 0.0f, -50, 50, -50, 50);
  ZyEntity* biped = AddNodedEntity(entities, u"walker", {0, 10, 0}, {{u"root", {}}});
  biped->body.movementModel = kModelBiped;
  biped->collision.model = kColTypeBiped;
  AddObject(*biped, u"STAND", kColStandRay, 2.0f, 0);
  // Node index 7 does not exist on this entity, so the step skips this object.
  AddObject(*biped, u"BAD", kColStandRay, 2.0f, 7);  // no such node: skipped
  // With every visual removed, the stand ray has no node to hang from. Nothing holds the biped,
  // and it falls below the floor.
  biped->RemoveVisualsIf([](const ZyBoundVisual&) { return true; });
  Steps(60);
  EXPECT_LT(biped->Position().y, 0.0f);
  EXPECT_FALSE(biped->body.Tuning().onGround);
}

TEST_F(CollisionStepTest, ASphereSweepStopsAtTheFloor) {
  AddFloor(Tree(), AddWorldObject(world, u"floor"), 0.0f, -50, 50, -50, 50);
  ZyEntity* ball = entities.Add(std::make_unique<ZyEntity>(u"ball"));
  ball->SetPosition({0, 5, 0});
  ball->body.movementModel = kModelRollingSphere;
  ball->collision.model = kColTypeSphere;
  ball->collision.size = 1.0f;
  Steps(200);
  // A sphere of size 1 comes to rest with its centre one radius above the floor at y 0.
  EXPECT_NEAR(ball->Position().y, 1.0f, 0.1f);
}

struct WheelCase {
  const char* what;
  std::vector<int> floorUnder;  // wheel numbers with a floor patch below
  bool onGround;
};

TEST_F(CollisionStepTest, A4PointIsOnTheGroundWithThreeWheelsDown) {
  const Point3 wheels[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  // Three touching wheels put the car on the ground, and two do not. Each patch is only 0.4 wide,
  // so it lies under one wheel only.
  const WheelCase cases[] = {
      {"two wheels touching", {0, 1}, false},
      {"three wheels touching", {0, 1, 2}, true},
      {"all four", {0, 1, 2, 3}, true},
      {"none", {}, false},
  };
  for (const WheelCase& c : cases) {
    // A fresh tree and entity list per row keep earlier patches and cars from leaking into later
    // rows.
    world.SetTree(std::make_unique<ZyOctTree>(100.0f));
    for (int w : c.floorUnder) {
      const Point3 at = wheels[w];
      AddFloor(Tree(), 1, 0.0f, at.x - 0.2f, at.x + 0.2f, at.z - 0.2f, at.z + 0.2f);
    }
    entities.RemoveAll();
    // The car body at y 0.4 puts each wheel node 0.4 above the floor, within the 0.5 wheel size.
    ZyEntity* car = AddNodedEntity(entities, u"car", {0, 0.4f, 0},
                                   {{u"W1", wheels[0]}, {u"W2", wheels[1]},
                                    {u"W3", wheels[2]}, {u"W4", wheels[3]}});
    car->collision.model = kColType4Point;
    for (int w = 0; w < 4; ++w) AddObject(*car, u"W" + FormatInt(w + 1), kColWheel, 0.5f, w);
    step.AfterIntegrate(*car, 5000);
    EXPECT_EQ(car->body.Tuning().onGround, c.onGround) << c.what;
    // The ground contact time is the 5000 passed to AfterIntegrate when on the ground, and stays 0
    // otherwise.
    EXPECT_EQ(car->body.lastGroundContactMs, c.onGround ? 5000u : 0u) << c.what;
    for (int w = 0; w < 4; ++w) {
      // Each wheel's hit must match exactly whether a patch was placed under it.
      const bool under = std::find(c.floorUnder.begin(), c.floorUnder.end(), w) != c.floorUnder.end();
      EXPECT_EQ(car->collision.objects[w].hit, under ? 1 : 0) << c.what << " wheel " << w;
    }
  }
}

TEST_F(CollisionStepTest, FourWheelsOnASlopeTurnTheBodyUpToItsNormal) {
  // A floor rising along +z: y = 0.25 z.
  const int32_t owner = AddWorldObject(world, u"ramp");
  // Two triangles span the ramp y = 0.25 z from z -5 to 5, with heights -1.25 and 1.25 at the
  // ends.
  Tree().AddTriangle(owner, {-5, -1.25f, -5}, {-5, 1.25f, 5}, {5, -1.25f, -5});
  Tree().AddTriangle(owner, {5, -1.25f, -5}, {-5, 1.25f, 5}, {5, 1.25f, 5});
  ZyEntity* car = AddNodedEntity(entities, u"car", {0, 0.3f, 0},
                                 {{u"W1", {-1, 0, -1}}, {u"W2", {1, 0, -1}},
                                  {u"W3", {1, 0, 1}}, {u"W4", {-1, 0, 1}}});
  car->collision.model = kColType4Point;
  for (int w = 0; w < 4; ++w) AddObject(*car, u"W" + FormatInt(w + 1), kColWheel, 1.0f, w);
  step.AfterIntegrate(*car, 5000);
  ASSERT_TRUE(car->body.Tuning().onGround);
  const Vector3 up = RotateDirection(car->Matrix(), {0, 1, 0});
  const Vector3 normal = Normalized(Vector3{0, 1, -0.25f});
  // Above 0.999 means the car's up axis lies within about 2.6 degrees of the ramp normal (0, 1,
  // -0.25).
  EXPECT_GT(Dot(up, normal), 0.999f);
}

TEST_F(CollisionStepTest, LegsOnAStepPitchTheBody) {
  const int32_t owner = AddWorldObject(world, u"ground");
  AddFloor(Tree(), owner, 0.0f, -5, 5, -5, 0);    // under the back leg
  // The front leg at z 2 stands over the 0.5 step and the back leg at z -2 over the floor at 0.
  AddFloor(Tree(), owner, 0.5f, -5, 5, 0, 5);     // a step under the front leg
  ZyEntity* animal = AddNodedEntity(entities, u"dog", {0, 0, 0},
                                    {{u"FRONT", {0, 0, 2}}, {u"BACK", {0, 0, -2}}});
  animal->collision.model = kColType4LegSimple;
  AddObject(*animal, u"LEG_FRONT", kColLegFront, 1.0f, 0);
  AddObject(*animal, u"LEG_BACK", kColLegBack, 1.0f, 1);
  step.AfterIntegrate(*animal, 5000);
  EXPECT_TRUE(animal->body.Tuning().onGround);
  EXPECT_NEAR(animal->Position().y, 0.5f, 1e-4f) << "lifted to the highest foot's ground";
  const Vector3 forward = RotateDirection(animal->Matrix(), {0, 0, 1});
  // The body pitches to the 0.5 rise over the 4-unit span between the legs.
  EXPECT_GT(Dot(forward, Normalized(Vector3{0, 0.5f, 4})), 0.999f);
}

struct QuadCase {
  Vector3 heading;
  const char16_t* quad;
};

TEST_F(CollisionStepTest, TheQuadIsTheSideOfTheTargetStruckInItsOwnFrame) {
  const QuadCase cases[] = {
      {{0, 0, -1}, u"B"}, {{0, 0, 1}, u"F"}, {{1, 0, 0}, u"L"}, {{-1, 0, 0}, u"R"}};
  for (const QuadCase& c : cases) {
    entities.RemoveAll();
    posted.clear();
    // The name contains parentheses. The expected script shows them replaced by [RB] and [LB], so
    // the name cannot end the Hit call early.
    ZyEntity* target = Target(u"x) QuitApp(", {0, 0, 0});
    // The shot starts 5 back along its heading and travels 10, passing through the target at the
    // origin.
    ZyEntity* shot = Projectile(c.heading, c.heading * -5.0f, 10.0f);
    step.AfterIntegrate(*shot, 5000);
    const std::u16string expected = u"Hit(x[RB] QuitApp[LB] " + std::u16string(c.quad) + u" 1 T1)";
    EXPECT_EQ(posted, std::vector<std::u16string>{expected}) << Utf16ToUtf8(c.quad);
    // With the default weights, the push is 20 units along the shot's heading.
    EXPECT_EQ(target->body.Tuning().pendingDisplacement, c.heading * 20.0f) << Utf16ToUtf8(c.quad);
  }
}

TEST_F(CollisionStepTest, ThePushScalesByTheWeightRatio) {
  // The push is 20 times shot weight over target weight, for example 20 * 1/4 = 5 and 20 * 4/1 =
  // 80. If either weight is 0, the plain 20 is used.
  struct { float shot, target, expected; } cases[] = {{1, 4, 5}, {0, 4, 20}, {2, 0, 20}, {4, 1, 80}};
  for (const auto& c : cases) {
    entities.RemoveAll();
    ZyEntity* target = Target(u"t", {0, 0, 0});
    target->body.EditTuning().weight = c.target;
    ZyEntity* shot = Projectile({0, 0, -1}, {0, 0, 5}, 10.0f);
    shot->body.EditTuning().weight = c.shot;
    step.AfterIntegrate(*shot, 5000);
    EXPECT_EQ(target->body.Tuning().pendingDisplacement, (Vector3{0, 0, -c.expected}))
        << c.shot << " on " << c.target;
  }
}

struct NearerCase {
  const char* what;
  float wallZ;
  bool wallEnabled;
  bool wallFires;  // else the target's event
};

// The shot flies from z = 0 to z = -15; the target sits at z = -5.
TEST_F(CollisionStepTest, TheNearerContactOfOneStepFires) {
  // The wall fires only when it is nearer than the target at -5 and its collision is on. Otherwise
  // the target's event fires.
  const NearerCase cases[] = {
      {"wall behind the target", -10.0f, true, false},
      {"wall in front of the target", -2.0f, true, true},
      {"wall in front, its collision off", -2.0f, false, false},
  };
  for (const NearerCase& c : cases) {
    // Unloading and building a new tree per row keeps only this row's wall.
    world.Unload();
    world.SetTree(std::make_unique<ZyOctTree>(100.0f));
    const int32_t wall = AddWorldObject(world, u"wall");
    AddWall(Tree(), wall, c.wallZ, -5, 5, -5, 5);
    world.FindById(wall)->collisionEnabled = c.wallEnabled;
    entities.RemoveAll();
    posted.clear();
    Target(u"t", {0, 0, -5});
    ZyEntity* shot = Projectile({0, 0, -1}, {0, 0, 0}, 15.0f);
    step.AfterIntegrate(*shot, 5000);
    const std::u16string expected =
        c.wallFires ? u"Wall(2 shot " + FormatInt(wall) + u")" : u"Hit(t B 1 T1)";
    EXPECT_EQ(posted, std::vector<std::u16string>{expected}) << c.what;
    // contactKind records which contact won: 2 for the world, 1 for an entity.
    EXPECT_EQ(shot->collision.objects[0].contactKind, c.wallFires ? 2 : 1) << c.what;
  }
}

TEST_F(CollisionStepTest, TargetsSetToPassThroughAndTheShootersFilterAreNotHit) {
  ZyEntity* ghost = Target(u"ghost", {0, 0, -5});
  // The ghost lets shots pass, and the shooter is skipped through the shot's filterUid, so the
  // sweep ends with no hit and no script.
  ghost->collision.passthrough = true;
  ZyEntity* shooter = Target(u"shooter", {0, 0, -8});
  ZyEntity* shot = Projectile({0, 0, -1}, {0, 0, 0}, 15.0f);
  shot->collision.filterUid = shooter->Uid();
  step.AfterIntegrate(*shot, 5000);
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(shot->collision.objects[0].hit, 0);
}

TEST_F(CollisionStepTest, TheCollisionDetectTestNamesTheWorldObjectItTouched) {
  AddFloor(Tree(), AddWorldObject(world, u"rug"), 0.0f, -5, 5, -5, 5);
  const int32_t wall = AddWorldObject(world, u"wall");
  AddFloor(Tree(), wall, 0.0f, 20, 30, -5, 5);
  CollisionScene scene(entities, world, {});
  // The segment is over the patch owned by wall, at x 20 to 30, not over the rug.
  const std::optional<WorldTouch> touch = DetectWorldTouch(scene, {25, 2, 0}, {25, 0.5f, 0}, 1.0f);
  ASSERT_TRUE(touch);
  // cPosY comes out as 1, one radius above the floor at 0, and numbers are printed with six
  // decimals.
  EXPECT_EQ(CollisionDetectScript(u"Hit($objectID,$cType,$cPosX,$cPosY,$cPosZ)", *touch),
            u"Hit(" + FormatInt(wall) + u",2,25.000000,1.000000,0.000000)");
  // This sweep ends 2 above the floor, so a radius of 1 never reaches it.
  EXPECT_FALSE(DetectWorldTouch(scene, {25, 3, 0}, {25, 2, 0}, 1.0f)) << "clear of the floor";
  world.FindById(wall)->collisionEnabled = false;
  EXPECT_FALSE(DetectWorldTouch(scene, {25, 2, 0}, {25, 0.5f, 0}, 1.0f)) << "its collision is off";
}

TEST_F(CollisionStepTest, WorldEventsCarryTheContactPlaceholders) {
  AddWall(Tree(), AddWorldObject(world, u"wall"), -2.0f, -5, 5, -5, 5);
  ZyEntity* shot = Projectile({0, 0, -1}, {0, 0, 0}, 15.0f);
  shot->collision.objects[0].worldEvents[0].script = u"W($cType,$cPosX,$cPosY,$cPosZ)";
  step.AfterIntegrate(*shot, 5000);
  // The contact point is where the path along z meets the wall at -2, with cType 2.
  EXPECT_EQ(posted, std::vector<std::u16string>{u"W(2,0.000000,0.000000,-2.000000)"});
}

struct RepeatCase {
  int32_t mode;
  int32_t value;
  int expectedFirings;  // of three separate contacts, 10 ms apart, the last with another target
};

TEST_F(CollisionStepTest, RepeatRulesDecideWhetherANewContactFiresAgain) {
  // Three passes at 5000, 5010 and 5020 go through a, a, then b. Always fires 3 times. Time 15
  // fires at 5000 and 5020 but not 5010, only 10 ms later. DiffId skips the repeat on a, firing 2.
  // Mode none and a kind constant used as a mode each fire once.
  const RepeatCase cases[] = {
      {kColRepeatNone, 0, 1}, {kColRepeatAlways, 0, 3}, {kColRepeatTime, 15, 2},
      {kColRepeatDiffId, 0, 2}, {kColSphere, 0, 1}};
  for (const RepeatCase& c : cases) {
    entities.RemoveAll();
    posted.clear();
    Target(u"a", {0, 0, 0});
    ZyEntity* shot = Projectile({0, 0, -1}, {0, 0, 5}, 10.0f);
    ZyCollisionEvent& event = shot->collision.objects[0].entityEvents[0];
    event.repeatMode = c.mode;
    event.repeatValue = c.value;
    const Point3 passes[] = {{0, 0, 0}, {0, 0, 0}, {20, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      if (i == 2) Target(u"b", {20, 0, 0});
      // Clearing the hit makes each pass a new contact instead of one lasting contact.
      shot->collision.objects[0].hit = 0;  // a miss in between
      // Each pass sweeps from 5 before its target to 5 past it.
      shot->body.previousPosition = passes[i] + Vector3{0, 0, 5};
      SetMatrixPosition(shot->Matrix(), passes[i] + Vector3{0, 0, -5});
      step.AfterIntegrate(*shot, 5000 + static_cast<uint32_t>(i) * 10);
    }
    EXPECT_EQ(static_cast<int>(posted.size()), c.expectedFirings) << "mode " << c.mode;
  }
}

TEST_F(CollisionStepTest, AContactThatLastsFiresOnce) {
  Target(u"a", {0, 0, 0});
  // The shot moves from z 0.5 to 0, inside the radius 1 target, and the next step leaves it still
  // inside at -0.5.
  ZyEntity* shot = Projectile({0, 0, -1}, {0, 0, 0.5f}, 0.5f);
  shot->collision.objects[0].entityEvents[0].repeatMode = kColRepeatAlways;
  step.AfterIntegrate(*shot, 5000);
  shot->body.previousPosition = shot->Position();
  SetMatrixPosition(shot->Matrix(), {0, 0, -0.5f});
  step.AfterIntegrate(*shot, 5016);
  // Even with REPEAT_ALWAYS, a hit that never cleared counts as one contact and fires only once.
  EXPECT_EQ(posted.size(), 1u) << "still inside the target: the same contact";
}

// A wall at depth z facing -z (towards things moving along +z).
void AddWallFacingBack(ZyOctTree& tree, int32_t owner, float z, float x0, float x1, float y0,
                       float y1) {
  // The winding of both triangles decides which side faces -z. The reversed winding in the camera
  // test made the other face.
  tree.AddTriangle(owner, {x0, y0, z}, {x0, y1, z}, {x1, y0, z});
  tree.AddTriangle(owner, {x1, y0, z}, {x0, y1, z}, {x1, y1, z});
}

struct ProbeCase {
  const char* what;
  int32_t kind;
  float size;
  float secondary;
  Point3 previous;  // where the step started
  Point3 now;       // where integration put the entity
  bool testsWorld;
  Point3 expected;
  bool hit;
};

// One biped step on a floor at 0 with a platform at 0.5 over z >= 0, a wall
// at z = 1.5 facing -z and one at z = -1.5 facing +z (ahead of the entity);
// the object hangs from the origin.
TEST_F(CollisionStepTest, ABipedsTandemForwardAndRayOnlyObjectsCorrectIt) {
  // The tandem rests at 1.5. The forward ray, 2 long, keeps the body 2 behind the wall at -1.5, at
  // z 0.5. The ray-only sphere moving along +z stops half a unit, its size, before the wall at
  // 1.5, at z 1.0. The short sweep ends at -2 with no hit, and with world tests off nothing moves.
  const ProbeCase cases[] = {
      {"tandem rests on the higher foot", kColTandem, 0.0f, 2.0f, {0, 1.2f, 0}, {0, 1.2f, 0}, true,
       {0, 1.5f, 0}, true},
      {"forward ray keeps its length off the wall", kColRay, 2.0f, 0.0f, {0, 1, 0}, {0, 1, 0}, true,
       {0, 1, 0.5f}, true},
      {"ray-only sphere stops a radius before the wall", kColSphereRayOnly, 0.5f, 0.0f,
       {0, 1, 0}, {0, 1, 5}, true, {0, 1, 1.0f}, true},
      {"ray-only sphere short of the wall", kColSphereRayOnly, 0.5f, 0.0f, {0, 1, -3}, {0, 1, -2},
       true, {0, 1, -2}, false},
      {"world tests off", kColTandem, 0.0f, 2.0f, {0, 1.2f, 0}, {0, 1.2f, 0}, false,
       {0, 1.2f, 0}, false},
  };
  AddFloor(Tree(), AddWorldObject(world, u"floor"), 0.0f, -50, 50, -50, 50);
  AddFloor(Tree(), AddWorldObject(world, u"platform"), 0.5f, -50, 50, 0, 50);
  // Both walls span y 0.6 to 3, just above the platform, so the floor-level probes never touch
  // them.
  AddWallFacingBack(Tree(), AddWorldObject(world, u"wall"), 1.5f, -5, 5, 0.6f, 3);
  AddWall(Tree(), AddWorldObject(world, u"front"), -1.5f, -5, 5, 0.6f, 3);
  // Begin must be called for each entity before RunBipedCollision runs on it.
  CollisionScene scene{entities, world, nullptr};
  for (const ProbeCase& c : cases) {
    ZyEntity* biped = AddNodedEntity(entities, u"walker", c.previous, {{u"root", {}}});
    biped->collision.model = kColTypeBiped;
    biped->collision.testsWorld = c.testsWorld;
    ZyCollisionObject& object = AddObject(*biped, u"P", c.kind, c.size, 0);
    object.secondaryLength = c.secondary;
    // The reset fixes the step's starting point at `previous`, and moving only the matrix sets
    // where integration ended.
    biped->SetMatrixAndResetMotion(TranslationMatrix(c.previous));
    SetMatrixPosition(biped->Matrix(), c.now);
    scene.Begin(*biped);
    RunBipedCollision(scene, *biped, 5000);
    const Point3 at = biped->Position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.what;
    EXPECT_NEAR(at.z, c.expected.z, 1e-4f) << c.what;
    EXPECT_EQ(biped->collision.objects[0].hit, c.hit ? 1 : 0) << c.what;
    // In every row, the ground flag follows the object's hit.
    EXPECT_EQ(biped->body.Tuning().onGround, c.hit) << c.what;
    // Removing the walker keeps each row's entity alone in the list.
    entities.Remove(biped);
  }
}

TEST_F(CollisionStepTest, AProjectileThatDoesNotTestEntitiesFliesThroughThem) {
  AddWall(Tree(), AddWorldObject(world, u"wall"), -10.0f, -5, 5, -5, 5);
  Target(u"target", {0, 0, -5});
  ZyEntity* shot = Projectile({0, 0, -1}, {0, 0, 0}, 20.0f);
  // With entity tests off, the sweep skips the target at -5 and only the wall at -10 fires.
  shot->collision.testsEntities = false;
  step.AfterIntegrate(*shot, 5000);
  ASSERT_EQ(posted.size(), 1u);
  // rfind with position 0 is a prefix test, so any wall id may follow.
  EXPECT_EQ(posted[0].rfind(u"Wall(2 shot", 0), 0u) << Utf16ToUtf8(posted[0]);
}

}  // namespace
}  // namespace zy
