// Entities drawn by the real client, checked on screenshots with tolerances:
// the demo's converted ball drawn where its entities stand, one of them
// moved there by a force on the physics thread; and transparent panes made
// by the converter during the test, blended far to near.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "assets/zip_writer.hpp"
#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/scene_view.hpp"
#include "e2e/screenshot_pixels.hpp"

namespace zy::e2e {
namespace {

namespace fs = std::filesystem;

bool IsBackground(const Rgb& c) { return NearColor(c, {0, 0, 255}, 12); }

class EntityRenderTest : public ClientTest {
 protected:
  ScopedNoLeakCheck m_noLeakCheck;
};

// A white ball stays where it was placed; a second one, pushed along +x on
// the physics thread, is frozen once it has passed a mark and its position
// read back: the screenshot shows it there and no longer where it started.
// The script watches the position instead of waiting a fixed time, so a
// busy machine (fewer physics steps in the same time) only makes it slower.
TEST_F(EntityRenderTest, ConvertedBallsAreDrawnWhereTheirEntitiesStand) {
  ClientRunOptions options;
  AddDemoBallFiles(options);
  const auto& run = Run(
      "SetClearColor(0,0,1) SetTexturePath(Images\\) LoadSystemFile(demo_ball.dvb)\n"
      "CreateEntity(sun) SetEntityPosition(sun,0,0,100) AddLightModifier(sun,,,1,1,1)\n"
      "CreateEntity(still) BindVisual(still,DemoBall) SetEntityPosition(still,0,4,-20)\n"
      "CreateEntity(mover) BindVisual(mover,DemoBall) SetEntityPosition(mover,-10,-4,-30)\n"
      "AddDynString(pos,) AddDynFloat(px,-10)\n"
      "DefMacro(done,\"DisablePhysics(mover) SetEntityPosToDyn(mover,pos) Log(mover at ,&pos) "
      "SaveScreenshot(balls.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n"
      "DefMacro(watch,\"SetEntityPosToDyn(mover,px) if(&px < -7.6){RunMacro(watch,20)} "
      "if(&px >= -7.6){RunMacro(done)}\")\n"
      "SetForce(mover,0.6,0,0) RunMacro(watch,20)\n",
      options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::demo_ball.dvb")) << run.log;
  EXPECT_EQ(run.log.find("Cannot load texture"), std::string::npos) << run.log;
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(After("mover at ").c_str(), "%lf,%lf,%lf", &x, &y, &z), 3);
  EXPECT_EQ(y, -4.0);
  EXPECT_EQ(z, -30.0);
  // Frozen at the first look past the mark (four steps of 0.6 feet).
  ASSERT_GE(x, -7.6) << "moved at least 2.4 feet";
  ASSERT_LT(x, 20.0) << "still in view";

  Screenshot shot(run.userFolder / "balls.png");
  ASSERT_TRUE(shot.Valid()) << run.log;
  // The ball's radius is 1.5 feet: about 31 pixels at 20 feet, 21 at 30.
  const ScreenPoint still = ProjectToWindow(0, 4, -20);
  EXPECT_FALSE(IsBackground(shot.At(still.x, still.y))) << "the still ball's centre";
  EXPECT_TRUE(IsBackground(shot.At(still.x + 45, still.y))) << "beside the still ball";
  const ScreenPoint moved = ProjectToWindow(x, -4, -30);
  EXPECT_FALSE(IsBackground(shot.At(moved.x, moved.y))) << "where the mover is now";
  const ScreenPoint start = ProjectToWindow(-10, -4, -30);
  EXPECT_TRUE(IsBackground(shot.At(start.x, start.y))) << "where the mover started";
  EXPECT_TRUE(IsBackground(shot.At(5, 5)));
}

// The same converted ball comes from a ZIP file bin, and through the
// asynchronous loader, whose completion script binds it: drawn either way.
TEST_F(EntityRenderTest, BallFromAFileBinAndThroughTheLoaderIsDrawn) {
  const fs::path demo = ZY_DEMO_DIR;
  const std::string ball = ReadFixtureBytes(demo / "Assets/demo_ball.dvb");
  const std::string texture = ReadFixtureBytes(demo / "Images/demo_ball.png");
  // Placing the ball schedules the screenshot a few frames later, so the
  // loader's completion (however late it comes) is what the picture waits for.
  const std::string place =
      "DefMacro(place,\"CreateEntity(sun) SetEntityPosition(sun,0,0,100) "
      "AddLightModifier(sun,,,1,1,1) CreateEntity(ball) BindVisual(ball,DemoBall) "
      "SetEntityPosition(ball,0,0,-10) RunMacro(shoot,100)\")\n"
      "DefMacro(shoot,\"SaveScreenshot(ball.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n";
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::string script;
  };
  const Case cases[] = {
      {"file bin",
       {{"models.zip", testing::MakeZip({{"assets/demo_ball.dvb", ball},
                                         {"images/demo_ball.png", texture}})}},
       place + "SetClearColor(0,0,1) FileToBin(models.zip) SetTexturePath(images\\) "
               "LoadSystemFile(demo_ball.dvb) RunMacro(place)\n"},
      {"loader",
       {{"Assets/demo_ball.dvb", ball}, {"Images/demo_ball.png", texture}},
       place + "SetClearColor(0,0,1) SetTexturePath(Images\\)\n"
               "LoadAsychronous(,RunMacro(place),demo_ball.dvb)\n"},
  };
  for (const Case& c : cases) {
    ClientRunOptions options;
    options.files = c.files;
    const auto& run = Run(c.script, options);
    EXPECT_EQ(run.log.find("cannot find visual"), std::string::npos) << c.what << "\n" << run.log;
    EXPECT_EQ(run.log.find("Cannot load texture"), std::string::npos) << c.what << "\n" << run.log;
    Screenshot shot(run.userFolder / "ball.png");
    ASSERT_TRUE(shot.Valid()) << c.what << "\n" << run.log;
    EXPECT_FALSE(IsBackground(shot.At(320, 240))) << c.what << ": the ball's centre";
    EXPECT_TRUE(IsBackground(shot.At(320, 320))) << c.what << ": below the ball";
    if (HasFailure()) return;
    fs::remove_all(run.folder);
  }
}

// A 2 x 2 foot pane facing +z around its origin, of one colour, half
// transparent, converted from OBJ by the converter.
std::string ConvertPane(const fs::path& folder, const std::string& name, const char* colour) {
  fs::create_directories(folder);
  std::ofstream(folder / (name + ".mtl")) << "newmtl pane\nKd " << colour << "\nd 0.5\n";
  std::ofstream(folder / (name + ".obj"))
      << "mtllib " << name << ".mtl\no " << name << "\nusemtl pane\n"
      << "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
      << "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
  const fs::path out = folder / (name + ".dvb");
  const std::string command = std::string("'") + ZY_DVB_CONVERT_PATH + "' --name " + name +
                              " '" + (folder / (name + ".obj")).string() + "' '" + out.string() +
                              "' > '" + (folder / (name + ".txt")).string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "the converter failed: " << ReadFixtureBytes(folder / (name + ".txt"));
    return {};
  }
  return ReadFixtureBytes(out);
}

// The far red pane is created first and the near green one second, so the
// entity pass queues the near one first: only sorting by distance draws the
// red one first. Over blue, red then green at half alpha leaves more green
// than red where they overlap; the other order leaves more red.
TEST_F(EntityRenderTest, TransparentItemsAreDrawnFarToNear) {
  const fs::path work = fs::temp_directory_path() / ("zy-panes-" + std::to_string(getpid()));
  ClientRunOptions options;
  options.files["Assets/red.dvb"] = ConvertPane(work, "RedPane", "1 0 0");
  options.files["Assets/green.dvb"] = ConvertPane(work, "GreenPane", "0 1 0");
  fs::remove_all(work);
  ASSERT_FALSE(options.files["Assets/red.dvb"].empty());
  const auto& run = Run(
      "SetClearColor(0,0,1) LoadSystemFile(red.dvb) LoadSystemFile(green.dvb)\n"
      "CreateEntity(sun) SetEntityPosition(sun,0,0,100) AddLightModifier(sun,,,1,1,1)\n"
      "CreateEntity(far) BindVisual(far,RedPane) SetEntityPosition(far,2,0,-10)\n"
      "CreateEntity(near) BindVisual(near,GreenPane) SetEntityPosition(near,0,0,-5)\n"
      "@300 SaveScreenshot(panes.png)\n"
      "@400 QuitApp()\n",
      options);
  Screenshot shot(run.userFolder / "panes.png");
  ASSERT_TRUE(shot.Valid()) << run.log;
  const Rgb both = shot.At(ProjectToWindow(1.3, 0, -10).x, 240);
  const Rgb red_only = shot.At(ProjectToWindow(2.7, 0, -10).x, 240);
  const Rgb green_only = shot.At(ProjectToWindow(-0.6, 0, -5).x, 240);
  EXPECT_GT(red_only[0], red_only[1] + 60) << "the far pane alone";
  EXPECT_GT(green_only[1], green_only[0] + 60) << "the near pane alone";
  EXPECT_GT(both[1], both[0] + 40) << "green drawn over red: (" << both[0] << ", " << both[1]
                                   << ", " << both[2] << ")";
  EXPECT_GT(both[0], 30) << "and the red shows through";
}

}  // namespace
}  // namespace zy::e2e
