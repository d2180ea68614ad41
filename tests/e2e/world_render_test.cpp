// World files end to end: a world written by the engine's own writer is
// loaded by the real client and checked on screenshots (always-drawn
// objects, region lists, a reference, a linked pair), picked at the screen
// centre and in the sky, deleted from and unloaded; a damaged file leaves
// the old world drawn. The same world comes from a ZIP bin and through the
// load batch, and a pick under the pointer follows xdotool's moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "assets/zip_writer.hpp"
#include "e2e/background_client.hpp"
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

namespace fs = std::filesystem;

const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kMagenta{255, 0, 255};
const Rgb kSky{0, 0, 255};

std::shared_ptr<CZyMesh> Quad(const Rgb& color) { return EmissiveQuadMesh(2.0f, color); }

struct Placed {
  int32_t id;
  std::u16string name;
  std::shared_ptr<CZyMesh> mesh;
  Point3 at;
  uint8_t alwaysDrawn = 1;
  ZyBox region;
  int32_t referenceBase = 0;
  std::vector<int32_t> links;
};

void Place(ZyWorldData& world, const Placed& p) {
  auto object = std::make_unique<ZyWorldObject>();
  object->id = p.id;
  object->SetName(p.name);
  object->folder = u"e2e";
  object->mesh = p.mesh;
  object->frame.matrix = kIdentityMatrix4;
  SetMatrixPosition(object->frame.matrix, p.at);
  object->bounds.SetToPlaced(p.mesh->bounds, object->frame.matrix);
  object->region = p.region;
  object->alwaysDrawnClass = p.alwaysDrawn;
  object->referenceBase = p.referenceBase;
  object->links = p.links;
  world.Tree()->AddMeshTriangles(*p.mesh, object->frame.matrix, p.id);
  if (!RegionIsEmpty(p.region)) world.Tree()->PlaceRegion(p.region, p.id);
  world.File(std::move(object));
}

// Red and green quads at z = -20 on the row y = 0: red always drawn at
// x = -6, green at x = 0 seen from a region around the camera, a yellow one
// at x = 6 whose region is far away. Above them: a reference to the red one,
// a magenta one that links (and so hides) a cyan one.
std::string WorldBytes() {
  ZyWorldData world;
  world.SetTree(std::make_unique<ZyOctTree>(2000.0f));
  const auto red = Quad(kRed);
  Place(world, {1, u"RedA", red, {-6, 0, -20}, 1, {}, 0, {}});
  Place(world,
        {2, u"GreenB", Quad(kGreen), {0, 0, -20}, 0, ZyBox({-10, -10, -10}, {10, 10, 10}), 0, {}});
  Place(world, {3, u"YellowC", Quad({255, 255, 0}), {6, 0, -20}, 0,
                ZyBox({100, 100, 100}, {110, 110, 110}), 0, {}});
  Place(world, {4, u"RedRef", red, {-6, 6, -20}, 1, {}, 1, {}});
  Place(world, {5, u"MagentaE", Quad(kMagenta), {0, 6, -20}, 1, {}, 0, {6}});
  Place(world, {6, u"CyanF", Quad({0, 255, 255}), {6, 6, -20}, 1, {}, 0, {}});
  return WorldFileBytes(world);
}

class WorldRenderTest : public ClientTest {
 protected:
  ScopedNoLeakCheck m_noLeakCheck;
  // The colour at a world point of the row z = -20 in a screenshot.
  static Rgb At(const Screenshot& shot, double x, double y) {
    const ScreenPoint p = ProjectToWindow(x, y, -20);
    return shot.At(p.x, p.y);
  }
};

std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// A screenshot shows the frame at the end of its tick, after every command
// of that tick: each change gets a tick of its own before its picture.
TEST_F(WorldRenderTest, AWorldIsDrawnPickedDeletedAndUnloaded) {
  ClientRunOptions options;
  const std::string world = WorldBytes();
  options.files["Assets/level.zyx"] = world;
  options.files["Assets/cut.zyx"] = world.substr(0, world.size() / 2);
  options.files["level.scp"] = "Log(companion ran)\n";
  const fs::path demo = ZY_DEMO_DIR;
  options.files["Assets/demo_ball.dvb"] = ReadFixtureBytes(demo / "Assets/demo_ball.dvb");
  const auto& run = Run(
      "SetClearColor(0,0,1) LoadSystemFile(level.zyx)\n"
      "AddDynString(n,) AddDynString(k,) AddDynString(p,) AddDynString(nr,) AddDynString(part,)\n"
      "LoadSystemFile(demo_ball.dvb)\n"
      "DefMacro(s1,\"SaveScreenshot(loaded.png) Get3DSelectionFrom2DXY(320,240,n,k,p,nr) "
      "Log(centre ,&n,/,&k,/,&p,/,&nr) Get3DSelectionFrom2DXY(5,5,n,k) Log(sky ,&n,/,&k) "
      "CamInvisibleProjectile(100,n,k) Log(shot ,&n,/,&k) "
      "CamInvisibleProjectile(5,n,k) Log(short shot ,&n,/,&k) "
      "LoadSystemFile(cut.zyx) RunMacro(s2,300)\")\n"
      "DefMacro(s2,\"SaveScreenshot(damaged.png) RunMacro(s3,300)\")\n"
      "DefMacro(s3,\"DeleteWorldObject(RedA) "
      "CreateEntity(ball) BindVisual(ball,DemoBall) SetEntityPosition(ball,0,0,-10) "
      "Get3DSelectionFrom2DXY(320,240,n,k,p,nr,part) Log(front ,&n,/,&k,/,&part) "
      "SetEntityPosition(ball,0,-100,-10) RunMacro(s4,300)\")\n"
      "DefMacro(s4,\"SaveScreenshot(deleted.png) RunMacro(s5,300)\")\n"
      "DefMacro(s5,\"UnloadWorld() RunMacro(s6,300)\")\n"
      "DefMacro(s6,\"SaveScreenshot(unloaded.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n"
      "RunMacro(s1,500)\n",
      options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::level.zyx")) << run.log;
  EXPECT_TRUE(run.HasLine("companion ran")) << run.log;
  EXPECT_TRUE(run.HasLine("LoadSystemFile Failed to load::cut.zyx")) << run.log;

  const std::vector<std::string> centre = SplitText(After("centre "), '/');
  ASSERT_EQ(centre.size(), 4u) << run.log;
  EXPECT_EQ(centre[0], "GreenB");
  EXPECT_EQ(centre[1], "1");
  const std::vector<std::string> point = SplitText(centre[2], '|');
  const std::vector<std::string> normal = SplitText(centre[3], '|');
  ASSERT_EQ(point.size(), 9u);
  ASSERT_EQ(normal.size(), 9u);
  EXPECT_NEAR(std::atof(point[6].c_str()), 0.0, 0.05);
  EXPECT_NEAR(std::atof(point[8].c_str()), -20.0, 0.05);
  EXPECT_NEAR(std::atof(normal[8].c_str()), 1.0, 0.01) << "the quad faces the camera";
  EXPECT_EQ(After("sky "), "/0");
  EXPECT_EQ(After("shot "), "GreenB/1") << "straight ahead of the camera";
  EXPECT_EQ(After("short shot "), "/0") << "out of range";
  EXPECT_EQ(After("front "), "ball/2/DemoBall") << "an entity in front of the world";

  {
    Screenshot shot(run.userFolder / "loaded.png");
    ASSERT_TRUE(shot.Valid()) << run.log;
    EXPECT_TRUE(NearColor(At(shot, -6, 0), kRed, 12)) << "always drawn";
    EXPECT_TRUE(NearColor(At(shot, 0, 0), kGreen, 12)) << "its region holds the camera";
    EXPECT_TRUE(NearColor(At(shot, 6, 0), kSky, 12)) << "its region is far away";
    EXPECT_TRUE(NearColor(At(shot, -6, 6), kRed, 12)) << "the reference draws its base's mesh";
    EXPECT_TRUE(NearColor(At(shot, 0, 6), kMagenta, 12));
    EXPECT_TRUE(NearColor(At(shot, 6, 6), kSky, 12)) << "linked by the magenta one";
  }
  {
    Screenshot shot(run.userFolder / "damaged.png");
    ASSERT_TRUE(shot.Valid());
    EXPECT_TRUE(NearColor(At(shot, 0, 0), kGreen, 12)) << "a damaged file leaves the world";
  }
  {
    Screenshot shot(run.userFolder / "deleted.png");
    ASSERT_TRUE(shot.Valid());
    EXPECT_TRUE(NearColor(At(shot, -6, 0), kSky, 12)) << "the deleted base";
    EXPECT_TRUE(NearColor(At(shot, -6, 6), kSky, 12)) << "its reference went with it";
    EXPECT_TRUE(NearColor(At(shot, 0, 0), kGreen, 12));
  }
  {
    Screenshot shot(run.userFolder / "unloaded.png");
    ASSERT_TRUE(shot.Valid());
    EXPECT_TRUE(NearColor(At(shot, 0, 0), kSky, 12));
    EXPECT_TRUE(NearColor(At(shot, 0, 6), kSky, 12));
  }
}

// The world comes from a ZIP file bin, then (after an unload) through the
// load batch, whose completion script takes the picture.
TEST_F(WorldRenderTest, AWorldFromAFileBinAndThroughTheLoadBatchIsDrawn) {
  ClientRunOptions options;
  const std::string world = WorldBytes();
  options.files["worlds.zip"] = testing::MakeZip({{"assets/binned.zyx", world}});
  options.files["Assets/batched.zyx"] = world;
  options.files["binned.scp"] = "Log(binned companion)\n";
  options.files["batched.scp"] = "Log(batched companion)\n";
  const auto& run = Run(
      "SetClearColor(0,0,1) FileToBin(worlds.zip) LoadSystemFile(binned.zyx)\n"
      "DefMacro(s1,\"SaveScreenshot(binned.png) RunMacro(s2,300)\")\n"
      "DefMacro(s2,\"UnloadWorld() LoadAsychronous(,RunMacro(s3,300),batched.zyx)\")\n"
      "DefMacro(s3,\"SaveScreenshot(batched.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n"
      "RunMacro(s1,300)\n",
      options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::binned.zyx")) << run.log;
  EXPECT_TRUE(run.HasLine("binned companion")) << run.log;
  EXPECT_TRUE(run.HasLine("batched companion")) << run.log;
  for (const char* name : {"binned.png", "batched.png"}) {
    Screenshot shot(run.userFolder / name);
    ASSERT_TRUE(shot.Valid()) << name << "\n" << run.log;
    EXPECT_TRUE(NearColor(At(shot, 0, 0), kGreen, 12)) << name;
    EXPECT_TRUE(NearColor(At(shot, -6, 6), kRed, 12)) << name;
    EXPECT_TRUE(NearColor(At(shot, 6, 6), kSky, 12)) << name;
  }
}

// Get3DSelectionFrom2D picks under the pointer: nothing before it has come
// over the window, then the object xdotool moves it onto. The client's
// window stands at the top left of the virtual screen.
TEST_F(WorldRenderTest, PickingFollowsThePointer) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
  ClientRunOptions options;
  options.files["Assets/level.zyx"] = WorldBytes();
  options.timeoutSeconds = 40;
  // Each wait polls every 50 ms and gives up after 400 tries (20 s).
  BackgroundClient client(
      "LoadSystemFile(level.zyx) AddDynString(n,) AddDynInt(tries,0)\n"
      "Get3DSelectionFrom2D(n) Log(before ,&n)\n"
      "DefMacro(waitRed,\"Get3DSelectionFrom2D(n) IncrementDynValueByID(tries,1) "
      "if(&n == RedA){Log(picked RedA) RunMacro(waitGreen,50)} "
      "if(&n != RedA){if(&tries < 400){RunMacro(waitRed,50)} if(&tries >= 400){QuitApp()}}\")\n"
      "DefMacro(waitGreen,\"Get3DSelectionFrom2D(n) IncrementDynValueByID(tries,1) "
      "if(&n == GreenB){Log(picked GreenB) QuitApp()} "
      "if(&n != GreenB){if(&tries < 800){RunMacro(waitGreen,50)} if(&tries >= 800){QuitApp()}}\")\n"
      "Log(ready) RunMacro(waitRed,50)\n",
      options);
  ASSERT_TRUE(client.WaitForLog([](const std::vector<std::string>& lines) {
    return std::find(lines.begin(), lines.end(), "ready") != lines.end();
  }));
  const ScreenPoint red = ProjectToWindow(-6, 0, -20);
  const std::string move_red =
      "xdotool mousemove " + std::to_string(red.x) + " " + std::to_string(red.y);
  ASSERT_EQ(std::system(move_red.c_str()), 0);
  ASSERT_TRUE(client.WaitForLog([](const std::vector<std::string>& lines) {
    return std::find(lines.begin(), lines.end(), "picked RedA") != lines.end();
  }));
  ASSERT_EQ(std::system("xdotool mousemove 320 240"), 0);
  const ClientRun& run = client.Finish();
  EXPECT_TRUE(run.HasLine("before ")) << "no pointer over the window yet: nothing picked\n" << run.log;
  EXPECT_TRUE(run.HasLine("picked GreenB")) << run.log;
}

// The demo's world, converted from a model by zy-dvb-convert: its ground
// fills the lower half of the view and is what a pick there finds.
TEST_F(WorldRenderTest, TheConvertedDemoWorldIsDrawnAndPicked) {
  ClientRunOptions options;
  const fs::path demo = ZY_DEMO_DIR;
  options.files["Assets/demo_world.zyx"] = ReadFixtureBytes(demo / "Assets/demo_world.zyx");
  for (const char* image : {"demo_ground.png", "demo_crate.png", "demo_stone.png"}) {
    options.files[std::string("Images/") + image] = ReadFixtureBytes(demo / "Images" / image);
  }
  const auto& run = Run(
      "SetClearColor(0,0,1) SetTexturePath(Images\\) LoadSystemFile(demo_world.zyx)\n"
      "CreateEntity(sun) SetEntityPosition(sun,300,500,400) AddLightModifier(sun,,,1,1,1)\n"
      "AddDynString(n,) AddDynString(k,)\n"
      "Get3DSelectionFrom2DXY(320,470,n,k) Log(ground ,&n,/,&k)\n"
      "Get3DSelectionFrom2DXY(320,5,n,k) Log(up ,&n,/,&k)\n"
      "DefMacro(shot,\"SaveScreenshot(demo_world.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n"
      "RunMacro(shot,300)\n",
      options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::demo_world.zyx")) << run.log;
  EXPECT_EQ(run.log.find("Cannot load texture"), std::string::npos) << run.log;
  EXPECT_EQ(After("ground "), "Ground/1");
  EXPECT_EQ(After("up "), "/0");
  Screenshot shot(run.userFolder / "demo_world.png");
  ASSERT_TRUE(shot.Valid()) << run.log;
  EXPECT_FALSE(NearColor(shot.At(320, 470), kSky, 12)) << "the ground";
  EXPECT_TRUE(NearColor(shot.At(320, 5), kSky, 12)) << "the sky above it";
}

// A folder goes out to the per-user folder and comes back into an emptied
// world under another folder name: drawn as before, its link kept.
TEST_F(WorldRenderTest, AnExportedFolderIsImportedIntoAnEmptyWorld) {
  ClientRunOptions options;
  options.files["Assets/level.zyx"] = WorldBytes();
  const auto& run = Run(
      "SetClearColor(0,0,1) LoadSystemFile(level.zyx) ExportWldFolder(e2e.wfd,e2e) UnloadWorld()\n"
      "ImportWldFolder(e2e.wfd,imported) ExportWldFolder(../escape.wfd,imported)\n"
      "AddDynString(folders,) WorldFoldersToDyn(folders,|) Log(folders ,&folders)\n"
      "DefMacro(shot,\"SaveScreenshot(imported.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n"
      "RunMacro(shot,300)\n",
      options);
  EXPECT_TRUE(fs::exists(run.userFolder / "e2e.wfd")) << run.log;
  EXPECT_TRUE(run.HasLine("ExportWldFolder refused file name:../escape.wfd")) << run.log;
  EXPECT_FALSE(fs::exists(run.userFolder.parent_path() / "escape.wfd"));
  EXPECT_EQ(After("folders "), "imported|");
  Screenshot shot(run.userFolder / "imported.png");
  ASSERT_TRUE(shot.Valid()) << run.log;
  EXPECT_TRUE(NearColor(At(shot, -6, 0), kRed, 12));
  EXPECT_TRUE(NearColor(At(shot, 0, 0), kGreen, 12)) << "placed again in the region lists";
  EXPECT_TRUE(NearColor(At(shot, -6, 6), kRed, 12)) << "the reference found its new base";
  EXPECT_TRUE(NearColor(At(shot, 0, 6), kMagenta, 12));
  EXPECT_TRUE(NearColor(At(shot, 6, 6), kSky, 12)) << "the link, remapped, still hides it";
}

}  // namespace
}  // namespace zy::e2e
