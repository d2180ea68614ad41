// Particle systems on a node in the real client: a test-written ".psy" and
// visual; the particles brighten the pixels over their emitter, the live
// count read with ModifierToDyn falls to 0 within a lifetime of
// DisableParticlesOnNode, and RemoveParticlesFromNode darkens them at once.
// Particles are lit like any mesh (their vertex colours track the
// material), so the scene has a sun behind the camera.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/file_io.hpp"
#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/scene_view.hpp"
#include "e2e/screenshot_pixels.hpp"
#include "e2e/world_fixture.hpp"
#include "platform/text.hpp"
#include "render/texture_test_images.hpp"
#include "scene/mesh/visual_file.hpp"
#include "scene/particle_bytes.hpp"

namespace zy::e2e {
namespace {

namespace fs = std::filesystem;

// "Torch": one node, "Tip", with a speck of a mesh (black, too small to see).
std::string TorchFileBytes() {
  ZyVisual torch(u"Torch");
  auto tip = std::make_unique<ZyNode>();
  tip->Frame().name = u"Tip";
  tip->SetMesh(EmissiveQuadMesh(0.01f, {0, 0, 0}));
  torch.AppendNode(std::move(tip));
  const fs::path scratch =
      fs::temp_directory_path() / ("zy_e2e_torch_" + std::to_string(getpid()) + ".dvb");
  ZyFileIO file;
  EXPECT_TRUE(file.Open(nullptr, true, Utf8ToUtf16(scratch.string()), ZyFileIO::kWrite));
  EXPECT_TRUE(WriteVisualFile(file, {&torch}));
  file.Close();
  std::string bytes = ReadFixtureBytes(scratch);
  fs::remove(scratch);
  return bytes;
}

// "Glow": a white particle of size 3 every 20 ms, living 600 ms.
std::string GlowFileBytes() {
  testing::PsySystemFixture glow;
  glow.name = u"Glow";
  glow.texture = u"white.png";
  glow.emissionMax = glow.emissionMin = 20;
  glow.sizeMax = glow.sizeMin = 3.0f;
  glow.spriteCount = 1;
  glow.grid = 1;
  glow.keys = {testing::PsyKeyFixture{0}, testing::PsyKeyFixture{600}};  // white, scale 1
  return testing::PsyFile({glow}).Str();
}

int Brightness(const Rgb& c) { return (c[0] + c[1] + c[2]) / 3; }

class ParticleNodeTest : public ClientTest {
  ScopedNoLeakCheck m_noLeakCheck;  // the client draws

 protected:
  // Torches at (0, 0, -20) and (6, 0, -20) under a sun behind the camera,
  // both emitting Glow; `then` runs 700 ms later. A screenshot shows the
  // frame drawn after the commands of its tick.
  const ClientRun& RunTorch(const std::string& then) {
    ClientRunOptions options;
    options.files["Assets/torch.dvb"] = TorchFileBytes();
    options.files["Assets/fx.psy"] = GlowFileBytes();
    options.files["Textures/white.png"] =
        testing::PngBytes(testing::SolidImage(8, 8, {255, 255, 255, 255}));
    return Run(
        "SetTexturePath(Textures\\) SetClearColor(0,0,0)\n"
        "LoadSystemFile(fx.psy) LoadSystemFile(torch.dvb)\n"
        "CreateEntity(sun) SetEntityPosition(sun,0,0,100) AddLightModifier(sun,,,1,1,1)\n"
        "CreateEntity(t) BindVisual(t,Torch) SetEntityPosition(t,0,0,-20)\n"
        "CreateEntity(u) BindVisual(u,Torch) SetEntityPosition(u,6,0,-20)\n"
        "AddParticleToNode(t,Torch,Tip,Glow)\n"
        "AddParticleToNode(u,Torch,Tip,Glow)\n"
        "AddParticleToNode(t,Torch,Tip,Missing)\n"
        "AddDynInt(n,0) AddDynInt(live,0)\n"
        "DefMacro(count,\"ModifierToDyn(t,Torch,Tip,8,n,live) Log(live,&live)\")\n"
        "DefMacro(one,\"" + then + "\")\n"
        "DefMacro(bye,QuitApp())\n"
        "RunMacro(one,700)\n",
        options);
  }
};

bool Lit(const Screenshot& shot, double x) {
  const ScreenPoint at = ProjectToWindow(x, 0, -20);
  return Brightness(shot.At(at.x, at.y)) > 100;
}

TEST_F(ParticleNodeTest, DisabledParticlesFinishTheirLives) {
  const auto& run = RunTorch(
      "SaveScreenshot(lit.png) RunMacro(count) DisableParticlesOnNode(t,Torch,Tip) "
      "RunMacro(two,100)\") DefMacro(two,\"SaveScreenshot(after.png) RunMacro(count) "
      "RunMacro(three,800)\") DefMacro(three,\"SaveScreenshot(gone.png) RunMacro(count) "
      "RunMacro(bye)");
  ASSERT_TRUE(run.HasLine("LoadSystemFile loaded::fx.psy")) << run.log;
  EXPECT_TRUE(run.HasLine("AddParticleToNode cannot find particle:Missing")) << run.log;
  const auto live = LinesStartingWith("live");
  ASSERT_EQ(live.size(), 3u) << run.log;
  EXPECT_GT(std::stoi(live[0].substr(4)), 5) << "emitting for 700 ms";
  EXPECT_GT(std::stoi(live[1].substr(4)), 0) << "disabled: the live ones finish their lives";
  EXPECT_EQ(std::stoi(live[2].substr(4)), 0) << "a lifetime after";

  const Screenshot lit(run.userFolder / "lit.png");
  const Screenshot after(run.userFolder / "after.png");
  const Screenshot gone(run.userFolder / "gone.png");
  ASSERT_TRUE(lit.Valid() && after.Valid() && gone.Valid()) << run.log;
  EXPECT_TRUE(Lit(lit, 0)) << "particles over their emitter";
  EXPECT_FALSE(Lit(lit, -6)) << "nothing where no emitter is";
  EXPECT_TRUE(Lit(lit, 6)) << "the second torch draws its own copy";
  EXPECT_TRUE(Lit(after, 0)) << "disabled: still alive";
  EXPECT_FALSE(Lit(gone, 0)) << "a lifetime after: none left";
}

TEST_F(ParticleNodeTest, RemovedParticlesAreGoneAtOnce) {
  const auto& run = RunTorch(
      "RemoveParticlesFromNode(t,Torch,Tip) RunMacro(two,100)\") "
      "DefMacro(two,\"SaveScreenshot(after.png) RunMacro(count) RunMacro(bye)");
  const auto live = LinesStartingWith("live");
  ASSERT_EQ(live.size(), 1u) << run.log;
  EXPECT_EQ(std::stoi(live[0].substr(4)), 0);
  const Screenshot after(run.userFolder / "after.png");
  ASSERT_TRUE(after.Valid()) << run.log;
  EXPECT_FALSE(Lit(after, 0)) << "removed: gone at once";
  EXPECT_TRUE(Lit(after, 6)) << "the other torch keeps its own";
}

}  // namespace
}  // namespace zy::e2e
