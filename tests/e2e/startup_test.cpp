// The client started on a configuration and a start-up script: the script
// runs, its log lines land in zylog.txt, and QuitApp ends the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/client_test.hpp"

namespace zy::e2e {
namespace {

// Adds nothing to ClientTest. Every test passes its start-up script text to Run and inspects the
// log it returns.
class StartupTest : public ClientTest {};

// Log joins its arguments with nothing between them: "Hello, world" logs "Helloworld" and "a,b,c"
// logs "abc".
TEST_F(StartupTest, RunsStartupScriptAndQuits) {
  const auto& run = Run("Log(Hello, world)\nLog(a,b,c)\nLog()\nQuitApp()\n");
  EXPECT_TRUE(run.HasLine("RunStartupScript Processing file::start.scp")) << run.log;
  EXPECT_LT(run.LineIndex("RunStartupScript Processing file::start.scp"),
            run.LineIndex("Helloworld"));
  EXPECT_TRUE(run.HasLine("abc"));
  // The run's first log line is the render surface's, which shows that zylog.txt holds only this
  // run.
  EXPECT_EQ(run.logLines.front(), "InitRenderSurface:Success") << "log emptied once per run";
}

TEST_F(StartupTest, BadCommandTextIsLoggedAndTheRestRuns) {
  const std::string many_args = [] {
    std::string s = "Log(";
    // Builds "Log(0,1,...,79)": 80 arguments, more than the 74 the client reports as its limit.
    for (int i = 0; i < 80; ++i) s += (i ? "," : "") + std::to_string(i);
    return s + ") Log(after the long list)";
  }();
  // Each line tests one fault. An unknown command still lets the rest of its line run. An unclosed
  // call is not run. Text after // is ignored. "QuitApp;" without parentheses neither quits nor
  // runs the rest of its line. An unknown &global is reported while the following argument is
  // still logged.
  const auto& run = Run("NoSuchCommand(1,2) Log(after unknown)\n"
                        "Log(unclosed\n" +
                        many_args +
                        "\n"
                        "Log(comment next) // Log(not run)\n"
                        "QuitApp; Log(never)\n"
                        "Log(&missing,tail)\n"
                        "QuitApp()\n");
  EXPECT_TRUE(run.HasLine("ProcessPendingCommands-cannot find function in this range!!::NoSuchCommand"));
  EXPECT_TRUE(run.HasLine("after unknown"));
  EXPECT_TRUE(run.HasLine("Max parameter Limit reached 74"));
  EXPECT_TRUE(run.HasLine("after the long list"));
  EXPECT_TRUE(run.HasLine("comment next"));
  EXPECT_FALSE(run.HasLine("not run"));
  EXPECT_FALSE(run.HasLine("never"));
  EXPECT_FALSE(run.HasLine("unclosed"));
  EXPECT_TRUE(run.HasLine("Could not find global value:&missing"));
  EXPECT_TRUE(run.HasLine("tail"));
}

TEST_F(StartupTest, DelayedTextsWaitForTheGameClock) {
  // "@300" holds a line until the game clock reaches 300 ms, so "early" on the next line logs
  // first.
  const auto& run = Run("@300 Log(late)\nLog(early)\n@600 QuitApp()\n");
  ASSERT_TRUE(run.HasLine("late"));
  EXPECT_LT(run.LineIndex("early"), run.LineIndex("late"));
}

// The per-user configuration names start.scp (width written as 0x280), while the working-folder
// one names other.scp. Only which script ran is checked.
TEST_F(StartupTest, ConfigurationFromPerUserFolderWins) {
  ClientRunOptions options;
  options.files["other.scp"] = "Log(wrong script)\nQuitApp()\n";
  options.userFiles["AutoStartCfg.txt"] =
      "//Dedicated client AutoStart Configuration\n//width\n0x280\n//height\n480\n//depth\n32\n"
      "//use default ESC to quit\ntrue\n//fullscreen\nfalse\n//script to autoexecute\nstart.scp\n";
  options.writeConfig = true;
  options.files["AutoStartCfg.txt"] =
      "//Dedicated client AutoStart Configuration\n//width\n640\n//height\n480\n//depth\n32\n"
      "//use default ESC to quit\ntrue\n//fullscreen\nfalse\n//script to autoexecute\nother.scp\n";
  const auto& run = Run("Log(right script)\nQuitApp()\n", options);
  EXPECT_TRUE(run.HasLine("right script")) << run.log;
  EXPECT_FALSE(run.HasLine("wrong script"));
}

TEST_F(StartupTest, WriteAutoStartCfgWritesPerUserFile) {
  const auto& run = Run(
      "WriteAutoStartCfg(800,600,32,true,false,next.scp)\n"
      "QuitApp()\n");
  std::ifstream in(run.userFolder / "AutoStartCfg.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The exact text is compared, comment lines and trailing newline included, so any change in
  // format fails.
  EXPECT_EQ(text,
            "//Dedicated client AutoStart Configuration\n//width\n800\n//height\n600\n//depth\n32\n"
            "//use default ESC to quit\ntrue\n//fullscreen\nfalse\n//script to autoexecute\nnext.scp\n");
}

// Only the close script's first command runs, as the line right after "Processing close scripts".
// The log ends with "delete complete".
TEST_F(StartupTest, CloseScriptRunsItsFirstCommandAtShutdown) {
  const auto& run = Run("SetOnCloseScript(Log(closing) Log(second))\nQuitApp()\n");
  const int processing = run.LineIndex("Processing close scripts");
  ASSERT_GE(processing, 0) << run.log;
  EXPECT_EQ(run.LineIndex("closing"), processing + 1);
  EXPECT_FALSE(run.HasLine("second"));
  EXPECT_EQ(run.logLines.back(), "delete complete");
}

}  // namespace
}  // namespace zy::e2e
