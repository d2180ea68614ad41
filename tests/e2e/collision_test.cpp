// Collision end to end: a world written by the engine's own writer is
// loaded by the real client; a biped dropped onto its floor stands on its
// stand ray, and a projectile fired from the camera strikes a target (its
// entity event) and then a wall (its world event). The target's name,
// written with escape tokens, is "x) QuitApp(": the event logs it and runs
// nothing more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/world_fixture.hpp"
#include "e2e/scene_view.hpp"
#include "platform/text.hpp"
#include "scene/mesh_bytes.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_file.hpp"

namespace zy::e2e {
namespace {

namespace fs = std::filesystem;

// Two triangles over the corners, wound so that their normals follow `up`.
std::shared_ptr<CZyMesh> CollisionPanel(const std::vector<float>& corners) {
  auto mesh = std::make_shared<CZyMesh>();
  mesh->format = std::make_unique<CZyVertex>();  // position, normal, one coordinate set
  mesh->vertexCount = 4;
  for (size_t i = 0; i < 4; ++i) {
    mesh->vertices.insert(mesh->vertices.end(), corners.begin() + i * 3, corners.begin() + i * 3 + 3);
    mesh->vertices.insert(mesh->vertices.end(), {0, 1, 0, 0, 0});
  }
  mesh->floatCount = int32_t(mesh->vertices.size());
  mesh->strideBytes = 32;
  mesh->indices.type = kIndexType16;
  mesh->indices.indices16 = {0, 1, 2, 0, 2, 3};
  ZyBox box({corners[0], corners[1], corners[2]}, {corners[0], corners[1], corners[2]});
  for (size_t i = 1; i < 4; ++i) box.Extend(ZyBox({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]},
                                                   {corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]}));
  mesh->bounds = box;
  mesh->material = std::make_unique<ZyMaterial>();
  return mesh;
}

void PlacePanel(ZyWorldData& world, int32_t id, std::u16string name, std::shared_ptr<CZyMesh> mesh) {
  auto object = std::make_unique<ZyWorldObject>();
  object->id = id;
  object->SetName(std::move(name));
  object->mesh = std::move(mesh);
  object->frame.matrix = kIdentityMatrix4;
  object->bounds.SetToPlaced(object->mesh->bounds, object->frame.matrix);
  object->alwaysDrawnClass = 1;
  world.Tree()->AddMeshTriangles(*object->mesh, object->frame.matrix, id);
  world.File(std::move(object));
}

// A floor at y = 0 over x 10 .. 50 (facing up) and a wall at z = -30
// across the line of fire (facing +z).
std::string CollisionWorldBytes() {
  ZyWorldData world;
  world.SetTree(std::make_unique<ZyOctTree>(2000.0f));
  PlacePanel(world, 1, u"floor",
             CollisionPanel({10, 0, -50, 10, 0, 50, 50, 0, 50, 50, 0, -50}));
  PlacePanel(world, 2, u"wall", CollisionPanel({-5, -5, -30, 5, -5, -30, 5, 5, -30, -5, 5, -30}));
  return WorldFileBytes(world);
}

double YOf(const std::string& position) {
  std::string text = position;
  for (char& c : text) {
    if (c == '|' || c == ',') c = ' ';
  }
  std::istringstream in(text);
  double x = 0, y = -999;
  in >> x >> y;
  return y;
}

// The biped and the target carry visuals, so the client draws.
class CollisionE2eTest : public ClientTest {
 protected:
  ScopedNoLeakCheck m_noLeakCheck;
};

TEST_F(CollisionE2eTest, ABipedStandsAndAProjectileFiresItsEvents) {
  ClientRunOptions options;
  options.files["Assets/level.zyx"] = CollisionWorldBytes();
  options.files["Assets/walker.dvb"] = testing::TriangleVisualFile({u"Walker"}).Str();
  const auto& run = Run(
      "LoadSystemFile(level.zyx)\n"
      "LoadSystemFile(walker.dvb)\n"
      "AddDynString(pos,)\n"
      "CreateEntity(walker)\n"
      "BindVisual(walker,Walker)\n"
      "SetPhysicsModel(walker,BIPED)\n"
      "SetCollisionType(walker,BIPED)\n"
      "AddCollisionStandRay(STAND,walker,Walker,Body,2)\n"
      "SetEntityPosition(walker,20,10,0)\n"
      "CreateEntity(x[RB] QuitApp[LB])\n"
      "BindVisual(x[RB] QuitApp[LB],Walker)\n"
      "AddCollisionSphere(S,x[RB] QuitApp[LB],Walker,Body,1)\n"
      "SetEntityPosition(x[RB] QuitApp[LB],0,0,-10)\n"
      // From the camera along -z: burst -1, weight 1, no gravity, no drag
      // (aerodynamics 1), no instant test, no lifetime.
      "DoProjectile(,0.5,Walker,-1,0,1,0,1,0,0,"
      "Log(hit $NAME $QUAD $TYPE $CUID),Log(wall $TYPE),)\n"
      "@1200 SetEntityPosToDyn(walker,pos) Log(stand1 ,&pos)\n"
      "@1600 SetEntityPosToDyn(walker,pos) Log(stand2 ,&pos)\n"
      "@1700 QuitApp()\n",
      options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::level.zyx")) << run.log;
  EXPECT_NEAR(YOf(After("stand1 ")), 2.0, 0.05) << run.log;
  EXPECT_NEAR(YOf(After("stand2 ")), 2.0, 0.05) << "and it stays there";
  // The name comes in escape-encoded: one statement, logged, and the run
  // goes on to its own QuitApp (the stand lines come after the hit).
  EXPECT_TRUE(run.HasLine("hit x[RB] QuitApp[LB] B 1 T1")) << run.log;
  EXPECT_TRUE(run.HasLine("wall 2")) << run.log;
  EXPECT_LT(run.LineIndex("hit x[RB] QuitApp[LB] B 1 T1"), run.LineIndex("wall 2"));
}

}  // namespace
}  // namespace zy::e2e
