// Keys and mouse end to end: XTEST input through xdotool reaches the
// client's control bindings and pointer values. Each test runs the client
// on a display of its own (input goes to the focused window) and holds keys
// for several frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/background_client.hpp"
#include "e2e/input_display.hpp"
#include "e2e/no_leak_check.hpp"

namespace zy::e2e {
namespace {

// The numbers of a text separated by "|", "," or "/".
std::vector<double> InputNumbers(std::string text) {
  for (char& c : text) {
    if (c == '|' || c == ',' || c == '/') c = ' ';
  }
  std::istringstream in(text);
  std::vector<double> numbers;
  for (double value; in >> value;) numbers.push_back(value);
  return numbers;
}

// The numbers of every line that starts with `prefix`, in order.
std::vector<std::vector<double>> LinesAfter(const std::vector<std::string>& lines,
                                            const std::string& prefix) {
  std::vector<std::vector<double>> found;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) found.push_back(InputNumbers(line.substr(prefix.size())));
  }
  return found;
}

bool HasInputLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Presses and releases a key or button over several frames: a press and
// release between two ticks is seen by no binding.
bool HoldKey(const std::string& key) {
  const bool down = Xdotool("keydown " + key);
  Pause(200);
  return Xdotool("keyup " + key) && down;
}
bool HoldButton(int button) {
  const bool down = Xdotool("mousedown " + std::to_string(button));
  Pause(200);
  return Xdotool("mouseup " + std::to_string(button)) && down;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XdotoolAvailable()) GTEST_SKIP() << "no xdotool";
    if (!m_display.Ready()) GTEST_SKIP() << "no Xvfb for a display of the test's own";
  }
  // Waits for "ready", then focuses the client's window with the pointer
  // over it.
  void FocusClient(BackgroundClient& client) {
    ASSERT_TRUE(client.WaitForLog(
        [](const std::vector<std::string>& lines) { return HasInputLine(lines, "ready"); }));
    ASSERT_TRUE(Xdotool("search --sync --name ZyWinClient windowfocus %1 "
                        "mousemove --window %1 320 240"));
    Pause(200);
  }

  InputDisplay m_display;
  ScopedNoLeakCheck m_noLeakCheck;
};

// W held: WhenDown MoveFoward pushes the entity forward (-z) every tick;
// released: WhenUp StopFoward brings the force back to 0 and it stays put.
TEST_F(InputTest, HeldWMovesTheControlledEntityAndItStopsAfter) {
  ClientRunOptions options;
  options.timeoutSeconds = 40;
  BackgroundClient client(
      "AddDynString(pos,) CreateEntity(p) SetPhysicsMovement(p,1,0.25)\n"
      "AddControlEvent(p,W,WhenDown,MoveFoward) AddControlEvent(p,W,WhenUp,StopFoward)\n"
      "AddControlEvent(p,Q,OnDown,DoScript,NONE,Quit,QuitApp())\n"
      "BindControlsToEntity(p)\n"
      "DefMacro(report,\"SetEntityPosToDyn(p,pos) Log(pos ,&pos) RunMacro(report,50)\")\n"
      "Log(ready) RunMacro(report,50)\n",
      options);
  FocusClient(client);
  ASSERT_TRUE(Xdotool("keydown w"));
  const bool moved = client.WaitForLog([](const std::vector<std::string>& lines) {
    const auto positions = LinesAfter(lines, "pos ");
    return !positions.empty() && positions.back().size() == 3 && positions.back()[2] < -5.0;
  }, 15);
  ASSERT_TRUE(Xdotool("keyup w"));
  EXPECT_TRUE(moved) << "the entity never moved forward";
  Pause(1500);
  size_t held_lines = 0;  // position lines logged by the time it stood still
  client.WaitForLog([&held_lines](const std::vector<std::string>& lines) {
    held_lines = LinesAfter(lines, "pos ").size();
    return true;
  });
  Pause(500);
  ASSERT_TRUE(HoldKey("q"));
  const ClientRun& run = client.Finish();
  EXPECT_EQ(run.exitCode, 0) << run.log;
  const auto positions = LinesAfter(run.logLines, "pos ");
  ASSERT_GT(positions.size(), held_lines + 3) << run.log;
  EXPECT_LT(positions[held_lines].at(2), -5.0);
  for (size_t i = held_lines; i < positions.size(); ++i) {
    EXPECT_EQ(positions[i].at(2), positions[held_lines].at(2)) << "still moving at " << i;
  }
}

TEST_F(InputTest, AnOnDownBindingOnTheLeftButtonRunsItsScriptOnAClick) {
  ClientRunOptions options;
  options.timeoutSeconds = 40;
  BackgroundClient client(
      "CreateEntity(p)\n"
      "AddControlEvent(p,Left MS,OnDown,DoScript,NONE,Shoot,Log(clicked))\n"
      "AddControlEvent(p,Right MS,OnRelease,DoScript,NONE,Quit,QuitApp())\n"
      "BindControlsToEntity(p) Log(ready)\n",
      options);
  FocusClient(client);
  ASSERT_TRUE(HoldButton(1));
  EXPECT_TRUE(client.WaitForLog(
      [](const std::vector<std::string>& lines) { return HasInputLine(lines, "clicked"); }, 10));
  ASSERT_TRUE(HoldButton(3));
  const ClientRun& run = client.Finish();
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LineCount("clicked"), 1u) << "one click, one run\n" << run.log;
}

// 640 x 480: the pointer at (360, 210) of the window is (40, -30) from its
// centre.
TEST_F(InputTest, MouseAbsStateToDynGivesThePointerFromTheCentre) {
  ClientRunOptions options;
  options.timeoutSeconds = 40;
  BackgroundClient client(
      "AddDynString(v,0,0,0) CreateEntity(p)\n"
      "AddControlEvent(p,Right MS,OnRelease,DoScript,NONE,Quit,QuitApp()) BindControlsToEntity(p)\n"
      "DefMacro(poll,\"MouseAbsStateToDyn(v) Log(abs ,&v.x,/,&v.y) RunMacro(poll,50)\")\n"
      "Log(ready) RunMacro(poll,50)\n",
      options);
  FocusClient(client);
  ASSERT_TRUE(Xdotool("search --name ZyWinClient mousemove --window %1 360 210"));
  const bool centred = client.WaitForLog([](const std::vector<std::string>& lines) {
    const auto values = LinesAfter(lines, "abs ");
    return !values.empty() && values.back() == std::vector<double>{40, -30};
  }, 10);
  ASSERT_TRUE(HoldButton(3));
  const ClientRun& run = client.Finish();
  EXPECT_TRUE(centred) << run.log;
  EXPECT_EQ(run.exitCode, 0) << run.log;
}

}  // namespace
}  // namespace zy::e2e
