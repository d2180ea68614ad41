// A follow camera in the real client: bound to a ball that a force pushes
// sideways on the physics thread, it keeps the ball in the middle of the
// window while a second, still ball (a marker in the world) slides across;
// a world wall between the ball and the eye pulls the eye in front of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "assets/file_io.hpp"
#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/scene_view.hpp"
#include "e2e/screenshot_pixels.hpp"
#include "e2e/world_fixture.hpp"
#include "platform/text.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_file.hpp"

namespace zy::e2e {
namespace {


bool IsCameraTestBackground(const Rgb& c) { return NearColor(c, {0, 0, 255}, 12); }

// A world of one red 8 x 8 wall across z = -10, facing +z (towards a ray
// from the origin back to z = -20), lit only by its emission.
std::string CameraWallWorldBytes() {
  const std::shared_ptr<CZyMesh> mesh = EmissiveQuadMesh(4.0f, {255, 0, 0});
  ZyWorldData world;
  world.SetTree(std::make_unique<ZyOctTree>(2000.0f));
  auto object = std::make_unique<ZyWorldObject>();
  object->id = 1;
  object->SetName(u"Wall");
  object->folder = u"e2e";
  object->mesh = mesh;
  object->frame.matrix = kIdentityMatrix4;
  SetMatrixPosition(object->frame.matrix, {0, 0, -10});
  object->bounds.SetToPlaced(mesh->bounds, object->frame.matrix);
  object->alwaysDrawnClass = 1;
  world.Tree()->AddMeshTriangles(*mesh, object->frame.matrix, 1);
  world.File(std::move(object));
  return WorldFileBytes(world);
}

class CameraFollowTest : public ClientTest {
 protected:
  double LoggedX(const std::string& prefix) {
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(std::sscanf(After(prefix).c_str(), "%lf,%lf,%lf", &x, &y, &z), 3) << m_run.log;
    return x;
  }

  ScopedNoLeakCheck m_noLeakCheck;
};

// The player faces +z and the camera sits 20 feet behind it, looking along
// +z: a world point (x, y, z) shows where the default camera would show
// (player x - x, y, -(z + 20)). The marker stands 30 feet ahead of the eye
// and 4 feet down; the player moves about 4 feet along +x between the shots.
TEST_F(CameraFollowTest, TheFollowedBallStaysCentredWhileTheWorldMoves) {
  ClientRunOptions options;
  AddDemoBallFiles(options);
  const auto& run = Run(
      "SetClearColor(0,0,1) SetTexturePath(Images\\) LoadSystemFile(demo_ball.dvb)\n"
      "CreateEntity(sun) SetEntityPosition(sun,0,50,-100) AddLightModifier(sun,,,1,1,1)\n"
      "CreateEntity(player) BindVisual(player,DemoBall)\n"
      "CreateEntity(marker) BindVisual(marker,DemoBall) SetEntityPosition(marker,0,-4,10)\n"
      "SetEntityFollowCam(player,,,0,0,20,0,0,60,6) BindCameraToEntity(player)\n"
      "AddDynString(pos,) AddDynFloat(px,0)\n"
      "DefMacro(first,\"DisablePhysics(player) SetEntityPosToDyn(player,pos) "
      "Log(first at ,&pos) SaveScreenshot(first.png) RunMacro(go,100)\")\n"
      "DefMacro(go,\"EnablePhysics(player) SetForce(player,0.07,0,0) RunMacro(watch,20)\")\n"
      "DefMacro(second,\"DisablePhysics(player) SetEntityPosToDyn(player,pos) "
      "Log(second at ,&pos) SaveScreenshot(second.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n"
      "DefMacro(watch,\"SetEntityPosToDyn(player,px) if(&px < 4){RunMacro(watch,20)} "
      "if(&px >= 4){RunMacro(second,100)}\")\n"
      "RunMacro(first,500)\n",
      options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::demo_ball.dvb")) << run.log;
  const double first_x = LoggedX("first at ");
  const double second_x = LoggedX("second at ");
  ASSERT_GE(second_x - first_x, 3.5) << run.log;
  ASSERT_LT(second_x, 12.0) << "the marker stays in view";

  Screenshot first(run.userFolder / "first.png");
  Screenshot second(run.userFolder / "second.png");
  ASSERT_TRUE(first.Valid() && second.Valid()) << run.log;
  // The ball's radius is 1.5 feet: about 31 pixels at 20 feet, 21 at 30.
  for (Screenshot* shot : {&first, &second}) {
    EXPECT_FALSE(IsCameraTestBackground(shot->At(320, 240))) << "the player in the middle";
    EXPECT_TRUE(IsCameraTestBackground(shot->At(320 + 45, 240))) << "beside the player";
  }
  const ScreenPoint marker_first = ProjectToWindow(first_x, -4, -30);
  const ScreenPoint marker_second = ProjectToWindow(second_x, -4, -30);
  ASSERT_GT(marker_second.x - marker_first.x, 42) << "far enough apart to tell";
  EXPECT_FALSE(IsCameraTestBackground(first.At(marker_first.x, marker_first.y)));
  EXPECT_TRUE(IsCameraTestBackground(first.At(marker_second.x, marker_second.y)));
  EXPECT_FALSE(IsCameraTestBackground(second.At(marker_second.x, marker_second.y)));
  EXPECT_TRUE(IsCameraTestBackground(second.At(marker_first.x, marker_first.y)));
}

// The ball stands at the origin, the eye 20 feet behind it, the wall half
// way: pulled to the wall, the eye is 10 feet from the ball, which shows
// twice as large (about 62 pixels across its radius) and not hidden by the
// wall (the near plane cuts the wall away).
TEST_F(CameraFollowTest, AWallBetweenEyeAndBallPullsTheEyeInFrontOfIt) {
  ClientRunOptions options;
  AddDemoBallFiles(options);
  options.files["Assets/wall.zyx"] = CameraWallWorldBytes();
  const auto& run = Run(
      "SetClearColor(0,0,1) SetTexturePath(Images\\) LoadSystemFile(demo_ball.dvb)\n"
      "LoadSystemFile(wall.zyx)\n"
      "CreateEntity(sun) SetEntityPosition(sun,0,50,-100) AddLightModifier(sun,,,1,1,1)\n"
      "CreateEntity(player) BindVisual(player,DemoBall)\n"
      "SetEntityFollowCam(player,,,0,0,20,0,0,60,FOLLOW) BindCameraToEntity(player)\n"
      "DefMacro(shoot,\"SaveScreenshot(wall.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n"
      "RunMacro(shoot,500)\n",
      options);
  Screenshot shot(run.userFolder / "wall.png");
  ASSERT_TRUE(shot.Valid()) << run.log;
  for (int dx : {0, 45, -45}) {
    const Rgb c = shot.At(320 + dx, 240);
    EXPECT_FALSE(IsCameraTestBackground(c)) << "the near ball at +" << dx << "\n" << run.log;
    EXPECT_FALSE(NearColor(c, {255, 0, 0}, 12)) << "the wall does not hide it at +" << dx;
  }
}

}  // namespace
}  // namespace zy::e2e
