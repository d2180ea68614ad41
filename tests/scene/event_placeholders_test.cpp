// Placeholders of collision event scripts: the hit quadrant in the entity's
// own axes, and names from outside that cannot break out of their argument.
#include "scene/entity/event_placeholders.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/rotation.hpp"

namespace zy {
namespace {

// +z is F, -z is B, +x is L and -x is R. The diagonal (1,0,1) resolves to a side, and a direction
// with no x or z resolves to R. Under a 90° turn about Y, the world axes map onto the entity's own
// axes, as the last two cases show.
TEST(EventPlaceholdersTest, HitQuadrantIsTakenInTheEntitysOwnAxes) {
  struct Case {
    const char* what;
    Matrix4 matrix;
    Vector3 direction;
    char16_t quadrant;
  };
  const Case cases[] = {
      {"ahead", kIdentityMatrix4, {0, 0, 1}, u'F'},
      {"behind", kIdentityMatrix4, {0, 0, -1}, u'B'},
      {"positive x", kIdentityMatrix4, {1, 0, 0}, u'L'},
      {"negative x", kIdentityMatrix4, {-1, 0, 0}, u'R'},
      {"diagonal is a side", kIdentityMatrix4, {1, 0, 1}, u'L'},
      {"straight down is R", kIdentityMatrix4, {0, -1, 0}, u'R'},
      {"turned: world x is ahead", RotationY(90), {1, 0, 0}, u'F'},
      {"turned: world z is negative x", RotationY(90), {0, 0, 1}, u'R'},
  };
  for (const auto& c : cases) EXPECT_EQ(HitQuadrant(c.matrix, c.direction), c.quadrant) << c.what;
}

// Parentheses in outside names become [LB] and [RB], so the name cannot close the Hit argument
// list. Without another entity, $PUID, $NAME, $CUID and $QUAD are left as written even though a
// collision id was passed. World positions print with six decimals.
TEST(EventPlaceholdersTest, CollisionScriptsCarryEncodedNames) {
  ZyEntity self(u"tank");
  ZyEntity other(u"x) QuitApp(");
  other.SetPuid(31);
  const std::u16string script = u"Hit($TYPE,$THIS,$PUID,$NAME,$CUID,$QUAD)";
  EXPECT_EQ(SubstitutePlaceholders(script, EntityCollisionPlaceholders(2, self, &other, u"T1", {0, 0, -1})),
            u"Hit(2,tank,31,x[RB] QuitApp[LB],T1,B)");
  EXPECT_EQ(SubstitutePlaceholders(script, EntityCollisionPlaceholders(1, self, nullptr, u"T1", {})),
            u"Hit(1,tank,$PUID,$NAME,$CUID,$QUAD)");
  EXPECT_EQ(SubstitutePlaceholders(u"Wall($objectID,$cType,$cPosX,$cPosY,$cPosZ)",
                                   WorldCollisionPlaceholders(u"rock(1)", 1, {1, 2.5f, -3})),
            u"Wall(rock[LB]1[RB],1,1.000000,2.500000,-3.000000)");
}

// The side is the struck entity's: the shooter's own turn plays no part.
TEST(EventPlaceholdersTest, TheQuadIsTakenInTheStruckEntitysFrame) {
  // Turning the shooter leaves (0,0,-1) as B. Turning the struck entity makes world +x its F,
  // matching the turned case of the quadrant table.
  ZyEntity self(u"shot");
  ZyEntity other(u"target");
  self.SetMatrixAndResetMotion(RotationY(90));
  const std::u16string script = u"$QUAD";
  EXPECT_EQ(SubstitutePlaceholders(script, EntityCollisionPlaceholders(1, self, &other, u"T1", {0, 0, -1})),
            u"B");
  other.SetMatrixAndResetMotion(RotationY(90));
  EXPECT_EQ(SubstitutePlaceholders(script, EntityCollisionPlaceholders(1, self, &other, u"T1", {1, 0, 0})),
            u"F");
}

}  // namespace
}  // namespace zy
