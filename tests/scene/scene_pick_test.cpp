// Picking along a segment (the octree, then entities nearer than its hit)
// and the priority query at a point.
#include "scene/world/scene_pick.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "scene/entity/entity_world.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_priority.hpp"
#include "scene/world_bytes.hpp"

namespace zy {
namespace {

using testing::MakeWorldObject;

// An octree of size 100 holding two triangles of object 1 that cover the square -50..50 at y = 0.
class ScenePickTest : public ::testing::Test {
 protected:
  ScenePickTest() {
    world.SetTree(std::make_unique<ZyOctTree>(100.0f));
    world.File(MakeWorldObject(1, u"Floor"));
    // An up-facing floor at y = 0 (the normal is (first - second) x (first - third)).
    world.Tree()->AddTriangle(1, {-50, 0, -50}, {50, 0, 50}, {50, 0, -50});
    // Same winding as the first triangle: (0,0,-100) x (-100,0,-100) = (0,10000,0), which faces
    // up.
    world.Tree()->AddTriangle(1, {-50, 0, -50}, {-50, 0, 50}, {50, 0, 50});
  }
  // The crate's box is 2 wide and centred on the entity. The returned pointer is owned by
  // `entities`.
  ZyEntity* AddCrate(std::u16string name, Point3 at) {
    auto entity = std::make_unique<ZyEntity>(std::move(name));
    auto visual = std::make_unique<ZyVisual>(u"Crate");
    visual->bounds = ZyBox({-1, -1, -1}, {1, 1, 1});
    entity->Bind(std::move(visual));
    entity->SetPosition(at);
    return entities.Add(std::move(entity));
  }

  ZyWorldData world;
  ZyEntityWorld entities;
};

// A segment going up meets the floor from its back face and reports nothing. A zero-length segment
// reports nothing as well.
TEST_F(ScenePickTest, TheFloorIsHitFromAboveAndPassedFromBelow) {
  ScenePick down = PickAlongSegment(world, &entities, {0, 10, 0}, {0, -10, 0});
  EXPECT_EQ(down.kind, ScenePick::kWorldObject);
  EXPECT_EQ(down.name, u"Floor");
  EXPECT_NEAR(down.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(down.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(PickAlongSegment(world, &entities, {0, -10, 0}, {0, 10, 0}).kind, ScenePick::kNothing);
  EXPECT_EQ(PickAlongSegment(world, &entities, {0, 10, 0}, {0, 10, 0}).kind, ScenePick::kNothing)
      << "start = end";
}

// The crate at y = 5 has its top at 6, 4 along the segment from y = 10, nearer than the floor at
// 10. The crate at y = -5 lies beyond the floor and loses.
TEST_F(ScenePickTest, AnEntityNearerThanTheWorldHitWinsAndOneBeyondItDoesNot) {
  AddCrate(u"near", {0, 5, 0});
  ScenePick pick = PickAlongSegment(world, &entities, {0, 10, 0}, {0, -10, 0});
  EXPECT_EQ(pick.kind, ScenePick::kEntity);
  EXPECT_EQ(pick.name, u"near");
  EXPECT_EQ(pick.part, u"Crate");
  EXPECT_NEAR(pick.point.y, 6.0f, 1e-4f) << "the top of its box";

  AddCrate(u"below", {0, -5, 0});
  pick = PickAlongSegment(world, &entities, {0, 10, 0}, {0, -10, 0});
  EXPECT_EQ(pick.name, u"near") << "the nearest box wins";
}

// skipUid and selfUid each make the crate be ignored, so the floor is hit. A reach of 3 stops
// short of the crate's top at distance 4.
TEST_F(ScenePickTest, SkippedEntitiesAndReachLimits) {
  ZyEntity* shooter = AddCrate(u"shooter", {0, 5, 0});
  PickOptions options;
  options.skipUid = shooter->Uid();
  EXPECT_EQ(PickAlongSegment(world, &entities, {0, 10, 0}, {0, -10, 0}, options).kind,
            ScenePick::kWorldObject);
  options = {};
  options.selfUid = shooter->Uid();
  EXPECT_EQ(PickAlongSegment(world, &entities, {0, 10, 0}, {0, -10, 0}, options).kind,
            ScenePick::kWorldObject);
  options = {};
  options.entityReach = 3.0f;
  EXPECT_EQ(PickAlongSegment(world, &entities, {0, 10, 0}, {0, -10, 0}, options).kind,
            ScenePick::kWorldObject)
      << "the crate's top is 4 away";
  // Past the segment's end, within the entity reach (a projectile's instant test).
  world.SetTree(nullptr);
  // Without an octree only entities are tested. The segment is 1 long, yet the crate top 4 away is
  // still hit with the default options.
  EXPECT_EQ(PickAlongSegment(world, &entities, {0, 10, 0}, {0, 9, 0}).name, u"shooter");
}

// t is the distance along direction where the box is entered: from x = -5 to the face at -1 is 4.
// Starting inside gives 0, and a length of 3 ends before the box.
TEST(SegmentEntersBoxTest, Cases) {
  const ZyBox box({-1, -1, -1}, {1, 1, 1});
  struct Case {
    Point3 start;
    Point3 direction;
    float length;
    std::optional<float> t;
  } cases[] = {
      {{-5, 0, 0}, {1, 0, 0}, 10.0f, 4.0f},
      {{0, 0, 0}, {1, 0, 0}, 10.0f, 0.0f},           // starts inside
      {{-5, 0, 0}, {1, 0, 0}, 3.0f, std::nullopt},   // too short
      {{-5, 2, 0}, {1, 0, 0}, 10.0f, std::nullopt},  // parallel, outside
      {{-5, 1, 0}, {1, 0, 0}, 10.0f, 4.0f},          // along a face: inclusive
      {{5, 0, 0}, {1, 0, 0}, 10.0f, std::nullopt},   // pointing away
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentEntersBox(c.start, c.direction, c.length, box), c.t)
        << c.start.x << "," << c.start.y << " len " << c.length;
  }
}

class PriorityTest : public ::testing::Test {
 protected:
  PriorityTest() { world.SetTree(std::make_unique<ZyOctTree>(100.0f)); }
  // The object is filed in the world and its region is placed in the octree under the same id, so
  // the point query can find it.
  void AddIn(int32_t id, std::u16string name, const ZyBox& region) {
    auto object = MakeWorldObject(id, std::move(name));
    object->region = region;
    world.File(std::move(object));
    world.Tree()->PlaceRegion(region, id);
  }
  // "(none)" marks a null result so that failures print readably.
  std::u16string Winner(Point3 at, std::u16string_view prefix) {
    const ZyWorldObject* object = PriorityWorldObject(world, at, prefix);
    return object ? object->Name() : u"(none)";
  }
  ZyWorldData world;
};

// The prefix matches case-blind. ROCK10 beats ROCK2 by number, rock-40 is negative, and bare
// "rock" has no suffix. ROCK99's region contains only the last point asked, and the corner
// (10,10,10) counts as inside.
TEST_F(PriorityTest, TheGreatestNumberAfterThePrefixWins) {
  const ZyBox around({-10, -10, -10}, {10, 10, 10});
  AddIn(1, u"ROCK2", around);
  AddIn(2, u"ROCK10", around);
  AddIn(3, u"rock-40", around);
  AddIn(4, u"rock", around);  // the prefix alone: never a candidate
  AddIn(5, u"ROCK99", ZyBox({20, 20, 20}, {30, 30, 30}));
  EXPECT_EQ(Winner({0, 0, 0}, u"rock"), u"ROCK10");
  EXPECT_EQ(Winner({10, 10, 10}, u"Rock"), u"ROCK10") << "the region's corner is inside";
  EXPECT_EQ(Winner({0, 0, 0}, u""), u"(none)");
  EXPECT_EQ(Winner({0, 0, 0}, u"tree"), u"(none)");
  EXPECT_EQ(Winner({25, 25, 25}, u"rock"), u"ROCK99");
  world.SetTree(nullptr);
  EXPECT_EQ(Winner({0, 0, 0}, u"rock"), u"(none)") << "no octree";
}

// gateA and gateB both have no number, so they tie at 0 and the one added first wins.
TEST_F(PriorityTest, OnlyNonNegativeNumbersWinAndTheFirstWinsATie) {
  const ZyBox around({-10, -10, -10}, {10, 10, 10});
  AddIn(1, u"gate-3", around);
  EXPECT_EQ(Winner({0, 0, 0}, u"gate"), u"(none)");
  AddIn(2, u"gateA", around);  // no number: 0
  AddIn(3, u"gateB", around);
  EXPECT_EQ(Winner({0, 0, 0}, u"gate"), u"gateA");
}

// Leading zeros are read, reading stops at the first non-digit, a sign is accepted, text without
// digits gives 0, and a value too large saturates at 2147483647.
TEST(LeadingIntegerTest, Cases) {
  struct Case {
    const char16_t* text;
    int64_t value;
  } cases[] = {{u"10", 10},     {u"007x", 7}, {u"", 0},           {u"abc", 0},
               {u"-4", -4},     {u"+4", 4},   {u"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value);
}

}  // namespace
}  // namespace zy
