// Entities and the physics thread in the real client: a start-up script
// creates entities (without visuals), gives them models and forces, and a
// delayed text reads their matrices, positions and speeds back into the
// log; another deletes and re-creates entities within single ticks while
// the physics thread runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/client_test.hpp"

namespace zy::e2e {
namespace {

// A visual file holding one visual without nodes: int version, int count,
// then the visual record (version, uid, name, bounds, node count).
std::string EmptyVisualFile(const std::u16string& name) {
  // put appends the low `count` bytes of value, least significant first, so put(0x0102, 2) appends
  // 0x02 then 0x01; each name character goes in as one two-byte unit.
  std::string bytes;
  auto put = [&bytes](uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(1, 4);
  put(1, 4);
  put(1, 4);
  put(0, 4);
  // The name is prefixed by its count of UTF-16 units, not bytes: "Cube" writes 4 and then eight
  // bytes.
  put(static_cast<uint32_t>(name.size()), 4);
  for (char16_t c : name) put(c, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);  // bounds
  put(0, 4);                              // no nodes
  return bytes;
}

// The helpers read the log of the last run (m_run), which Run fills.
class EntityPhysicsTest : public ClientTest {
 protected:
  // The text after `prefix` on the first log line that starts with it.
  std::string After(const std::string& prefix) const {
    // Lines are searched in log order, so the first match wins; a missing line is a non-fatal
    // failure that returns an empty text, and the size assertions on Numbers then stop the test.
    for (const std::string& line : m_run.logLines) {
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    ADD_FAILURE() << "no line starts with " << prefix << "\n" << m_run.log;
    return {};
  }
  // The numbers of a text separated by "|" or ",".
  static std::vector<double> Numbers(std::string text) {
    // Separators become spaces so that stream extraction reads each value; reading stops at the
    // first token that is not a number, so "1|2|x|3" gives {1, 2}.
    for (char& c : text) {
      if (c == '|' || c == ',') c = ' ';
    }
    std::istringstream in(text);
    std::vector<double> numbers;
    for (double value; in >> value;) numbers.push_back(value);
    return numbers;
  }
};

TEST_F(EntityPhysicsTest, ForcesMoveEntitiesOnThePhysicsThread) {
  // Lines without "@" run at start-up; "@600" runs its commands 600 ms later, once physics has
  // stepped.
  const auto& run = Run(
      "AddDynMatrix(m)\n"
      "AddDynString(pos,)\n"
      "AddDynFloat(speed,0)\n"
      "AddDynString(team,)\n"
      "CreateEntity(ball)\n"
      "CreateEntity(rock)\n"
      "CreateEntity(walker,314)\n"
      "SetEntityPosition(rock,0,10,0)\n"
      "SetEntityPosition(walker,5,20,0)\n"
      "SetPhysicsModel(rock,PROJECTILE)\n"
      "SetPhysicsModel(walker,BIPED)\n"
      "SetForce(ball,0,0,1)\n"
      "SetBurstForce(rock,0,0,2)\n"
      "AddEntityProperty(walker,team,blue)\n"
      "@600 EntityMatrixToDyn(ball,m) Log(ball ,&m) CurSpeedToDyn(ball,1,speed) "
      "Log(ball speed ,&speed) SetEntityPosToDyn(rock,pos) Log(rock ,&pos) "
      "SetEntityPosToDyn(walker,pos) Log(walker ,&pos) GetEntityPropertyPuid(314,team,team) "
      "Log(team ,&team)\n"
      "@700 QuitApp()\n");
  // The matrix text holds forward, up and position as three triples, nine numbers in all.
  const std::vector<double> ball = Numbers(After("ball "));
  ASSERT_EQ(ball.size(), 9u) << run.log;
  EXPECT_EQ(std::vector<double>(ball.begin(), ball.begin() + 6),
            (std::vector<double>{0, 0, -1, 0, 1, 0}))
      << "forward and up unchanged";
  EXPECT_EQ(ball[6], 0.0);
  EXPECT_EQ(ball[7], 0.0) << "SIMPLE has no gravity";
  // At one foot per step and 60 steps a second, 600 ms would reach about 36 feet; the bound of 10
  // leaves room for fewer steps.
  EXPECT_GT(ball[8], 10.0) << "one foot per step for 600 ms";
  EXPECT_EQ(After("ball speed "), "60.000000") << "one foot per 1/60 s step";

  // The rock starts at y 10 and z 0: falling lowers y, the burst along z raises z.
  const std::vector<double> rock = Numbers(After("rock "));
  ASSERT_EQ(rock.size(), 3u);
  EXPECT_LT(rock[1], 10.0) << "the projectile falls";
  EXPECT_GT(rock[2], 20.0) << "and flies on its burst";
  // The walker starts at (5, 20, 0) with no force, so x must stay 5 while y drops.
  const std::vector<double> walker = Numbers(After("walker "));
  ASSERT_EQ(walker.size(), 3u);
  EXPECT_EQ(walker[0], 5.0);
  EXPECT_LT(walker[1], 19.0) << "a biped falls without ground under it";
  // The property is read through the puid 314 given to the walker at creation, not through its
  // name.
  EXPECT_EQ(After("team "), "blue");
  // Neither message may appear: every command found its entity and had the right number of
  // arguments.
  EXPECT_EQ(run.log.find("cannot find entity"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("incorrect parameter count"), std::string::npos) << run.log;
}

TEST_F(EntityPhysicsTest, EntitiesBindAVisualLoadedFromAFile) {
  ClientRunOptions options;
  // The file goes under Assets/ but the script loads it by bare name; the visual is named "Cube"
  // while the box binds "cube", and no lookup error is expected for it.
  options.files["Assets/cube.dvb"] = EmptyVisualFile(u"Cube");
  const auto& run = Run(
      "LoadSystemFile(cube.dvb)\n"
      "AddDynMatrix(m)\n"
      "CreateEntity(box) BindVisual(box,cube) SetEntityPosition(box,1,2,3) SetForce(box,1,0,0)\n"
      "CreateEntity(cam) BindVisual(cam,Cube,CAMERA) BindVisual(cam,Nothing)\n"
      "@300 EntityMatrixToDyn(box,m) Log(box ,&m)\n"
      "@400 QuitApp()\n",
      options);
  EXPECT_NE(run.log.find("LoadSystemFile loaded"), std::string::npos) << run.log;
  EXPECT_TRUE(run.HasLine("BindVisual cannot find visual:Nothing"));
  EXPECT_EQ(run.log.find("BindVisual cannot find visual:cube"), std::string::npos);
  const std::vector<double> box = Numbers(After("box "));
  ASSERT_EQ(box.size(), 9u);
  // With force (1, 0, 0) for about 300 ms the box leaves x = 1 by more than four feet, while y and
  // z stay 2 and 3.
  EXPECT_GT(box[6], 5.0) << "moved along x from 1";
  EXPECT_EQ(box[7], 2.0);
  EXPECT_EQ(box[8], 3.0);
}

TEST_F(EntityPhysicsTest, DeletingAndRecreatingInOneTickLeavesNothingBehind) {
  const auto& run = Run(
      "AddDynInt(i,0)\n"
      "AddDynString(names,)\n"
      "AddDynString(pos,)\n"
      "CreateEntity(keeper)\n"
      "SetForce(keeper,0,0,1)\n"
      "while(&i < 200){ CreateEntity(temp) SetPhysicsModel(temp,BIPED) SetForce(temp,1,0,0) "
      "DeleteEntity(temp) CreateEntity(other,7) DeleteEntity(other) &i ++; }\n"
      "@100 ClearRuntimeEntities() CreateEntity(a) CreateEntity(b) SetForce(a,0,0,1) "
      "DeleteEntity(a) CreateEntity(c) SetForce(c,0,1,0)\n"
      "@200 CreateEntity(d) DeleteEntity(d) CreateEntity(d) DeleteEntity(d)\n"
      "@400 EntityPuidsToDyn(;,names,n) Log(names ,&names) SetEntityPosToDyn(c,pos) Log(c ,&pos) "
      "DoesPuidExist(7,i) Log(puid 7 ,&i)\n"
      "@500 QuitApp()\n");
  // Only b and c survive: a is deleted, and temp, other and d are each deleted within the tick
  // that created them.
  EXPECT_EQ(After("names "), "c;b;") << "c took a's uid; newest first";
  const std::vector<double> c = Numbers(After("c "));
  ASSERT_EQ(c.size(), 3u);
  // c's force (0, 1, 0) acts from about 100 ms to 400 ms, about 18 feet at one foot per step, so
  // more than 5 proves it is stepped.
  EXPECT_GT(c[1], 5.0) << "the re-created entity is stepped";
  // The entity with puid 7 was deleted on each pass of the loop, so the lookup writes 0.
  EXPECT_EQ(After("puid 7 "), "0");
  EXPECT_EQ(run.log.find("cannot find entity"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("incorrect parameter count"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace zy::e2e
