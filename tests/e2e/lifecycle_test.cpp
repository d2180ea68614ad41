// The engine's life seen from scripts: capability values set up before the
// start-up script, text files in the per-user folder, and the logged
// shutdown with its close script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/client_test.hpp"

namespace zy::e2e {
namespace {

class LifecycleTest : public ClientTest {};

// The CAP_ values and Hardware are read with & in the first script, so they must exist before it
// runs.
TEST_F(LifecycleTest, CapabilityValuesAreReadableFromTheStartupScript) {
  const auto& run = Run(
      "if(&CAP_renderTargetSupport == 1) Log(render targets)\n"
      "if(&CAP_ShaderInterfaceAvail == 1) Log(shaders)\n"
      "if(&CAP_TEXTURESIZE > 0) Log(texture size known)\n"
      "if(&CAP_TEXTURESIZE == &CAP_MaxTextureSize) Log(sizes agree)\n"
      "Log(hardware ,&Hardware)\n"
      "Log(vendor ,\"[\",&CAP_Vendor,\"]\")\n"
      "QuitApp()\n");
  // llvmpipe under Xvfb offers frame buffer objects and shaders.
  EXPECT_TRUE(run.HasLine("render targets")) << run.log;
  EXPECT_TRUE(run.HasLine("shaders"));
  EXPECT_TRUE(run.HasLine("texture size known"));
  EXPECT_TRUE(run.HasLine("sizes agree"));
  // Under Xvfb the Hardware value is expected to be "Unknown".
  EXPECT_TRUE(run.HasLine("hardware Unknown"));
  // The brackets make an empty vendor visible as "vendor []".
  EXPECT_FALSE(run.HasLine("vendor []")) << "the vendor text arrives whole";
  // Any misspelt or unset & name would log this message.
  EXPECT_EQ(run.log.find("Could not find global value"), std::string::npos) << run.log;
}

// QuitApp() does not end its line, and the close script is expected to log only the macro's line.
TEST_F(LifecycleTest, ShutdownRunsTheCloseScriptAndLogsEveryStep) {
  const auto& run = Run(
      "DefMacro(bye,Log(closing macro))\n"
      "SetOnCloseScript(RunMacro(bye) Log(not run))\n"
      "WriteTextToFile(notes.txt,first)\n"
      "WriteTextToFile(notes.txt,second)\n"
      "QuitApp() Log(same text still runs)\n");
  // The rest of the line after QuitApp() still runs, so this line is logged before shutdown.
  EXPECT_TRUE(run.HasLine("same text still runs"));
  const std::vector<std::string> order = {
      "Processing close scripts", "closing macro",
      "deleting async loader is in process before other objects", "deleting supported resolutions",
      "deleting m_musicInterface", "client DB deletion", "server DB deletion",
      "m_physicsProcessor->CloseDown()", "m_worldData.ClearAllObjects()", "deleting m_scene",
      "deleting m_menuSystem", "deleting render targets", "deleting screen Quads",
      "deleting custom render pipline events", "deleting m_visualDB", "deleting m_uiTheme",
      "deleting m_particleSystemDB",
      "deleting m_stateManager", "deleting m_downloadManager", "deleting m_commands",
      "delete complete"};
  const int first = run.LineIndex(order.front());
  ASSERT_GE(first, 0) << run.log;
  // The log from the first close step to its end must match the list exactly: a "not run" line
  // after "closing macro", any extra line or a swapped step fails the comparison.
  const std::vector<std::string> tail(run.logLines.begin() + first, run.logLines.end());
  EXPECT_EQ(tail, order) << run.log;

  // Each WriteTextToFile call adds its text and a newline to the same file in the user folder.
  std::ifstream notes(run.userFolder / "notes.txt");
  const std::string text((std::istreambuf_iterator<char>(notes)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "first\nsecond\n");
}

}  // namespace
}  // namespace zy::e2e
