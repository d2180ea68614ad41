// Shaders in the real client under llvmpipe: a program tinted by
// SetShaderConstantF paints the demo's converted ball, and emptying the
// list gives the material back; a program that does not compile is logged
// with the driver's message and the ball draws without it; CreateShader in
// a server's login script is refused while the same text from a local
// script compiles.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "e2e/client_test.hpp"
#include "e2e/no_leak_check.hpp"
#include "e2e/scene_view.hpp"
#include "e2e/screenshot_pixels.hpp"

namespace zy::e2e {
namespace {

bool IsBackground(const Rgb& c) { return NearColor(c, {0, 0, 255}, 12); }

const std::string kBallScene =
    "SetClearColor(0,0,1) SetTexturePath(Images\\) LoadSystemFile(demo_ball.dvb)\n"
    "CreateEntity(sun) SetEntityPosition(sun,0,0,100) AddLightModifier(sun,,,1,1,1)\n"
    "CreateEntity(ball) BindVisual(ball,DemoBall) SetEntityPosition(ball,0,0,-10)\n"
    "DefMacro(bye,QuitApp())\n";

class ShaderRunTest : public ClientTest {
  ScopedNoLeakCheck m_noLeakCheck;  // the client draws
};

TEST_F(ShaderRunTest, ConstantColourPaintsTheBallAndAnEmptyListRestoresTheMaterial) {
  ClientRunOptions options;
  AddDemoBallFiles(options);
  // A screenshot is taken at the end of its tick's frame: the list is
  // emptied on a later tick.
  const std::string script =
      "CreateShader(tint,void main(){gl_Position=ftransform();},"
      "\"uniform vec4 tint; void main(){gl_FragColor=tint;}\")\n"
      "Log(tint compiled ,&tint)\n"
      "SetShaderConstantF(tint,tint,1,0,1,1) SetShaderToDynVisual(DemoBall,tint)\n"
      "DefMacro(plain,\"SaveScreenshot(plain.png) RunMacro(bye,300)\")\n"
      "DefMacro(clear,\"SetShaderToDynVisual(DemoBall,) RunMacro(plain,300)\")\n"
      "DefMacro(tinted,\"SaveScreenshot(tinted.png) RunMacro(clear,100)\")\n"
      "RunMacro(tinted,300)\n";
  const auto& run = Run(kBallScene + script, options);
  EXPECT_TRUE(run.HasLine("tint compiled 1")) << run.log;
  EXPECT_TRUE(run.HasLine("tintPixel shader compiled ok: ")) << run.log;
  Screenshot tinted(run.userFolder / "tinted.png");
  Screenshot plain(run.userFolder / "plain.png");
  ASSERT_TRUE(tinted.Valid() && plain.Valid()) << run.log;
  EXPECT_TRUE(NearColor(tinted.At(320, 240), {255, 0, 255})) << run.log;
  EXPECT_TRUE(NearColor(tinted.At(328, 232), {255, 0, 255}));
  EXPECT_TRUE(IsBackground(tinted.At(5, 5)));
  EXPECT_FALSE(NearColor(plain.At(320, 240), {255, 0, 255}, 40));
  EXPECT_FALSE(IsBackground(plain.At(320, 240)));
}

TEST_F(ShaderRunTest, ACompileErrorIsLoggedAndTheBallDrawsWithoutTheShader) {
  ClientRunOptions options;
  AddDemoBallFiles(options);
  const auto& run = Run(kBallScene +
                            "CreateShader(bad,,void main(){gl_FragColor=undeclared_colour;})\n"
                            "Log(bad value ,&bad) SetShaderToDynVisual(DemoBall,bad)\n"
                            "DefMacro(shot,\"SaveScreenshot(bad.png) RunMacro(bye,300)\")\n"
                            "RunMacro(shot,300)\n",
                        options);
  const auto failed = LinesStartingWith("badPixel shader failed to compile: ");
  ASSERT_EQ(failed.size(), 1u) << run.log;
  EXPECT_NE(failed[0].find("undeclared_colour"), std::string::npos) << failed[0];
  EXPECT_TRUE(run.HasLine("bad value 0")) << run.log;
  Screenshot shot(run.userFolder / "bad.png");
  ASSERT_TRUE(shot.Valid()) << run.log;
  EXPECT_FALSE(IsBackground(shot.At(320, 240))) << "the ball is drawn";
}

// A UDP port free on loopback now, for the server the client hosts.
int FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) close(fd);
    return 0;
  }
  close(fd);
  return ntohs(address.sin_port);
}

// The client hosts a server whose login script holds CreateShader and logs
// in to it; afterwards a local script runs the same statement.
TEST_F(ShaderRunTest, CreateShaderFromAServersLoginScriptIsRefused) {
  const int port = FreeUdpPort();
  ASSERT_NE(port, 0);
  const std::string create = "CreateShader(evil,,void main(){gl_FragColor=vec4(1.0);})";
  const std::string p = std::to_string(port);
  const auto& run =
      Run("CreateServer(s1," + p +
          ",0,1,2048,20,127.0.0.1)\n"
          "SVRSetAuthClientSideScript(s1," +
          create +
          " Log(login script ran) AddDynInt(ran,1))\n"
          "StartServer(s1)\n"
          "ConnectToServer(c1,0," +
          p +
          ",1,2048,127.0.0.1,127.0.0.1)\n"
          "StartClient(c1,alice,secret)\n"
          "DefMacro(bye,QuitApp())\n"
          "DefMacro(local,\"" +
          create +
          " Log(local value ,&evil) RunMacro(bye,100)\")\n"
          "DefMacro(wait,\"if(&ran == 1){RunMacro(local)} if(&ran == 0){RunMacro(wait,50)}\")\n"
          "AddDynInt(ran,0) RunMacro(wait,50)\n"
          "@15000 QuitApp()\n");
  const auto order = [&run](const std::string& line) {
    for (size_t i = 0; i < run.logLines.size(); ++i) {
      if (run.logLines[i] == line) return int(i);
    }
    return -1;
  };
  const int refused =
      order("ProcessPendingCommands refused a command in a script from a server:CreateShader");
  const int ran = order("login script ran");
  ASSERT_GE(refused, 0) << run.log;
  ASSERT_GT(ran, refused) << run.log;
  // Nothing of the refused statement reached the driver.
  EXPECT_GT(order("evilPixel shader compiled ok: "), ran) << run.log;
  EXPECT_TRUE(run.HasLine("local value 1")) << run.log;
}

}  // namespace
}  // namespace zy::e2e
