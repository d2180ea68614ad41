// Animation playback in the real client: a visual written by the engine's
// own file writer, whose root node carries two channels and a child node a
// light, is bound to an entity; screenshots at given times show the node's
// mesh where its channel puts it, and the light following it onto the
// panel nearest to it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/file_io.hpp"
#include "base/rotation.hpp"
#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/scene_view.hpp"
#include "e2e/screenshot_pixels.hpp"
#include "e2e/world_fixture.hpp"
#include "platform/text.hpp"
#include "scene/mesh/visual_file.hpp"

namespace zy::e2e {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<ZyAnimationChannel> SlideChannel(std::u16string name,
                                                 std::vector<AnimationKey> keys) {
  auto channel = std::make_unique<ZyAnimationChannel>();
  channel->name = std::move(name);
  channel->Track(AnimationTrack::kTranslateX) = std::move(keys);
  return channel;
}

// "Slider": Body, a red glowing square of side 2 with the channels "Left"
// (held at x = -6) and "Ramp" (x from -6 to 6 over a second); Lamp, three
// feet in front of it. "Panel": a white square lit only by diffuse light.
std::string SliderFileBytes() {
  ZyVisual slider(u"Slider");
  auto body = std::make_unique<ZyNode>();
  body->Frame().name = u"Body";
  body->SetMesh(EmissiveQuadMesh(1.0f, {255, 0, 0}));
  body->AddChannel(SlideChannel(u"Left", {{-6.0f, 0}}));
  body->AddChannel(SlideChannel(u"Ramp", {{-6.0f, 0}, {6.0f, 1000}}));
  slider.AppendNode(std::move(body));
  auto lamp = std::make_unique<ZyNode>();
  lamp->Frame().name = u"Lamp";
  lamp->Frame().baseName = u"Body";
  lamp->SetBindMatrix(TranslationMatrix({0, 0, 3}));
  lamp->Frame().matrix = lamp->BindMatrix();
  slider.AppendNode(std::move(lamp));

  ZyVisual panel(u"Panel");
  auto face = std::make_unique<ZyNode>();
  face->Frame().name = u"Face";
  std::shared_ptr<CZyMesh> white = EmissiveQuadMesh(1.0f, {0, 0, 0});
  white->material->SetDiffuse(1, 1, 1, 1);
  face->SetMesh(white);
  panel.AppendNode(std::move(face));

  const fs::path scratch =
      fs::temp_directory_path() / ("zy_e2e_slider_" + std::to_string(getpid()) + ".dvb");
  ZyFileIO file;
  EXPECT_TRUE(file.Open(nullptr, true, Utf8ToUtf16(scratch.string()), ZyFileIO::kWrite));
  EXPECT_TRUE(WriteVisualFile(file, {&slider, &panel}));
  file.Close();
  std::string bytes = ReadFixtureBytes(scratch);
  fs::remove(scratch);
  return bytes;
}

bool IsSky(const Rgb& c) { return NearColor(c, {0, 0, 255}, 12); }
bool IsRed(const Rgb& c) { return c[0] > 200 && c[1] < 40 && c[2] < 40; }
int Brightness(const Rgb& c) { return (c[0] + c[1] + c[2]) / 3; }

class AnimationTest : public ClientTest {
  ScopedNoLeakCheck m_noLeakCheck;  // the client draws
};

TEST_F(AnimationTest, ANodeMovesWithItsChannelAndItsLightFollows) {
  ClientRunOptions options;
  options.files["Assets/slider.dvb"] = SliderFileBytes();
  const auto& run = Run(
      "SetClearColor(0,0,1) LoadSystemFile(slider.dvb)\n"
      "CreateEntity(s) BindVisual(s,Slider) SetEntityPosition(s,0,0,-20)\n"
      "AddLightModifier(s,Slider,Lamp,1,1,1,10)\n"
      "CreateEntity(pl) BindVisual(pl,Panel) SetEntityPosition(pl,-6,-2.5,-20)\n"
      "CreateEntity(pr) BindVisual(pr,Panel) SetEntityPosition(pr,6,-2.5,-20)\n"
      "SetAnimation(s,Slider,Left,1)\n"
      "DefMacro(one,\"SaveScreenshot(left.png) SetAnimation(s,Slider,Ramp,1,0) "
      "RunMacro(two,1600)\")\n"
      "DefMacro(two,\"SaveScreenshot(right.png) RunMacro(bye,300)\")\n"
      "DefMacro(bye,QuitApp())\n"
      "RunMacro(one,400)\n",
      options);
  ASSERT_TRUE(run.HasLine("LoadSystemFile loaded::slider.dvb")) << run.log;
  EXPECT_EQ(run.log.find("SetAnimation cannot find"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("CMD_AddLightModifier"), std::string::npos) << run.log;

  struct Expected {
    const char* shot;
    double bodyX;  // where the table puts the node; the other side is empty
  };
  const Expected table[] = {{"left.png", -6.0}, {"right.png", 6.0}};
  for (const Expected& e : table) {
    Screenshot shot(run.userFolder / e.shot);
    ASSERT_TRUE(shot.Valid()) << e.shot << "\n" << run.log;
    const ScreenPoint at = ProjectToWindow(e.bodyX, 0, -20);
    const ScreenPoint away = ProjectToWindow(-e.bodyX, 0, -20);
    EXPECT_TRUE(IsRed(shot.At(at.x, at.y))) << e.shot << ": the node where its channel puts it";
    EXPECT_TRUE(IsSky(shot.At(away.x, away.y))) << e.shot << ": nothing where it is not";
    const ScreenPoint lit = ProjectToWindow(e.bodyX, -2.5, -20);
    const ScreenPoint dark = ProjectToWindow(-e.bodyX, -2.5, -20);
    EXPECT_GT(Brightness(shot.At(lit.x, lit.y)), 60) << e.shot << ": the panel under the light";
    EXPECT_LT(Brightness(shot.At(dark.x, dark.y)), 40) << e.shot << ": the panel far from it";
  }
}

}  // namespace
}  // namespace zy::e2e
