// How the client answers its window: key translation, Esc, mouse, focus.
#include "app/window_procedure.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_test_support.hpp"

namespace zy {
namespace {

using testing::EngineTest;
using testing::PendingTexts;
using testing::RecordingInput;
using Events = std::vector<std::string>;
using Texts = std::vector<std::u16string>;

// Arrows 37 to 40 map to 314 to 317 (plus 277), and F1 to F12 (112 to 123) map to 340 to 351 (plus
// 228). The "beside the ranges" rows check that 36, 41, 111 and 124 fall outside those ranges and
// pass through. Inputs that are already outputs, such as 308 and 43, are not translated a second
// time.
TEST(TranslateKeyCode, ControlOemPlusMinusArrowsAndFunctionKeys) {
  const std::pair<int, int> cases[] = {
      {17, 308}, {187, 43}, {189, 45},                       // translated
      {37, 314}, {38, 315}, {39, 316}, {40, 317},            // arrows
      {112, 340}, {117, 345}, {123, 351},                    // F1, F6, F12
      {36, 36},  {41, 41},  {111, 111}, {124, 124},          // beside the ranges
      {16, 16},  {18, 18},  {20, 20},   {27, 27},  {65, 65},  // passed unchanged
      {107, 107}, {109, 109}, {188, 188}, {190, 190}, {0, 0}, {308, 308}, {43, 43},
  };
  // Streaming the input code with the failure names which row broke, since the loop runs every
  // case under one test.
  for (const auto& [in, out] : cases) EXPECT_EQ(TranslateKeyCode(in), out) << in;
}

// This is a fixed 800 by 600 client area. The mouse test expects these two numbers in each move
// event that has a surface.
class StubSurface : public GLSurface {
 public:
  void SwapBuffers() override {}
  int ClientWidth() const override { return 800; }
  int ClientHeight() const override { return 600; }
};

// The engine's input layer is a RecordingInput that writes into `input`. Tests read `input.events`
// to see what reached the layer, and set `input.mouseLocked` and `input.secondLock` to control
// what the focus logic sees.
class WindowEventsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->SetInputLayer(std::make_unique<RecordingInput>(input));
  }
  // With no surface, mouse moves report a client size of 0 by 0 (see the second half of the mouse
  // test).
  ClientWindowEvents MakeEvents(bool escape_quits, const GLSurface* surface = nullptr) {
    return ClientWindowEvents(engine.get(), surface, escape_quits);
  }

  RecordingInput::Shared input;
  StubSurface surface;
};

// The press carries the key as reported, so typed text can tell "=" (187)
// from the Add key and Right arrow (39) from an apostrophe.
TEST_F(WindowEventsTest, KeysAreTranslatedAndPressFollowsDownUntranslated) {
  auto events = MakeEvents(true);
  // Each key-down produces a translated "down" followed by a "press" carrying the raw code, so 17
  // yields "down 308" then "press 17".
  events.OnKeyDown(17);
  events.OnKeyDown(65);
  events.OnKeyDown(39);
  // Key-ups yield only a translated "up" and no press, so 189 becomes "up 45".
  events.OnKeyUp(17);
  events.OnKeyUp(189);
  EXPECT_EQ(input.events, (Events{"down 308", "press 17", "down 65", "press 65", "down 316",
                                  "press 39", "up 308", "up 45"}));
  // None of these keys is Escape, so even with escape_quits set nothing closes.
  EXPECT_FALSE(events.CloseRequested());
}

TEST_F(WindowEventsTest, EscapeReleaseClosesOnlyWhenEscapeQuits) {
  for (const bool escape_quits : {true, false}) {
    input.events.clear();
    // A fresh events object per iteration keeps a close from the first round out of the second.
    auto events = MakeEvents(escape_quits);
    // 27 is Escape. Its down and press pass through in both modes.
    events.OnKeyDown(27);
    events.OnKeyUp(27);
    EXPECT_EQ(events.CloseRequested(), escape_quits);
    // The press always reaches the input layer; the release only when it
    // does not close the window.
    Events expected{"down 27", "press 27"};
    // When Escape closes the window, its release is consumed and the layer never sees "up 27".
    if (!escape_quits) expected.push_back("up 27");
    EXPECT_EQ(input.events, expected) << "escape quits " << escape_quits;
  }
}

TEST_F(WindowEventsTest, MouseGoesToTheInputLayerWithTheClientSize) {
  auto events = MakeEvents(true, &surface);
  events.OnMouseMove(10, 20);
  events.OnMouseButton(0, true);
  events.OnMouseButton(1, false);
  events.OnMouseButton(2, true);
  events.OnMouseWheel(-120);
  EXPECT_EQ(input.events, (Events{"move 10 20 800 600", "button 0 down", "button 1 up",
                                  "button 2 down", "wheel -120"}));

  input.events.clear();
  // This temporary has no surface, so the client size reported with the move is 0 0.
  MakeEvents(true).OnMouseMove(3, 4);  // no surface: no client size
  EXPECT_EQ(input.events, Events{"move 3 4 0 0"});
}

TEST_F(WindowEventsTest, CloseRequest) {
  auto events = MakeEvents(false);
  EXPECT_FALSE(events.CloseRequested());
  // OnCloseRequested sets the close flag whatever escape_quits is; this object was made with
  // false.
  events.OnCloseRequested();
  EXPECT_TRUE(events.CloseRequested());
}

// With a null engine, input and focus calls record nothing and must not dereference anything. The
// Escape release still closes because escape_quits is true.
TEST(WindowEventsWithoutEngine, IgnoresEverythingButClosing) {
  ClientWindowEvents events(nullptr, nullptr, true);
  events.OnKeyDown(17);
  events.OnKeyUp(65);
  events.OnMouseMove(1, 2);
  events.OnMouseButton(0, true);
  events.OnMouseWheel(120);
  events.OnFocusLost();
  events.OnFocusGained();
  // A release of 65 is not Escape, so the earlier calls leave the flag clear.
  EXPECT_FALSE(events.CloseRequested());
  events.OnKeyUp(27);
  EXPECT_TRUE(events.CloseRequested());
}

// These are the exact texts queued on the engine's pending commands on focus loss and on re-lock.
constexpr char16_t kUnlock[] = u"LockMouse(false) ShowSysMouse(true)";
constexpr char16_t kLock[] = u"LockMouse(true) ShowSysMouse(false)";

TEST_F(WindowEventsTest, FocusLossWhileLockedUnlocksAndFocusGainRelocksOnce) {
  auto events = MakeEvents(true);
  input.mouseLocked = true;
  // Because the mouse is locked at focus loss, the unlock text is queued and the re-lock is armed.
  events.OnFocusLost();
  EXPECT_EQ(PendingTexts(*engine), (Texts{kUnlock}));

  // RecordingInput does not execute the queued text, so the test clears the lock by hand.
  input.mouseLocked = false;  // as the unlock text will leave it
  events.OnFocusGained();
  EXPECT_EQ(PendingTexts(*engine), (Texts{kUnlock, kLock}));
  // A second gain queues nothing, because the first gain used up the armed re-lock.
  events.OnFocusGained();
  EXPECT_EQ(PendingTexts(*engine), (Texts{kUnlock, kLock}));

  // The next round starts from a clear re-lock flag.
  events.OnFocusLost();
  events.OnFocusGained();
  EXPECT_EQ(PendingTexts(*engine), (Texts{kUnlock, kLock, kUnlock}));
}

// Together with the previous test, the three cases show that a re-lock is armed only when
// mouseLocked is set and secondLock is not. Locked with secondLock set, and unlocked in either
// state, all end with the unlock text alone.
TEST_F(WindowEventsTest, FocusGainDoesNotLockWhenTheMouseWasNotLockedByTheFirstLock) {
  struct Case {
    bool locked;
    bool second_lock;
  };
  for (const Case c : {Case{false, false}, Case{true, true}, Case{false, true}}) {
    // The engine fixture is shared across iterations, so earlier texts are cleared. The events
    // object is rebuilt each time, so no armed re-lock carries over.
    engine->Commands().Pending().Clear();
    input.mouseLocked = c.locked;
    input.secondLock = c.second_lock;
    auto events = MakeEvents(true);
    events.OnFocusLost();
    events.OnFocusGained();
    EXPECT_EQ(PendingTexts(*engine), (Texts{kUnlock}))
        << "locked " << c.locked << " second lock " << c.second_lock;
  }
}

TEST_F(WindowEventsTest, RepeatedFocusLossStillRelocksOnlyOnce) {
  auto events = MakeEvents(true);
  input.mouseLocked = true;
  events.OnFocusLost();
  input.mouseLocked = false;
  // This loss queues another unlock. It does not clear the re-lock armed by the first loss, even
  // though the mouse now reads unlocked.
  events.OnFocusLost();  // the flag from the first loss survives
  events.OnFocusGained();
  // The extra gain shows the single armed re-lock is used once: two unlocks, one lock.
  events.OnFocusGained();
  EXPECT_EQ(PendingTexts(*engine), (Texts{kUnlock, kUnlock, kLock}));
}

TEST_F(WindowEventsTest, FocusTextsRunAsTwoCommandsEachOnTheNextTick) {
  std::vector<std::u16string> calls;
  for (const char16_t* name : {u"LockMouse", u"ShowSysMouse"}) {
    // Each handler records "Name(arg)" so the test can check both the order and the argument of
    // every command split from the focus texts.
    engine->Commands().RegisterHandler(name, [&calls](const CommandCall& call) {
      calls.push_back(std::u16string(call.Name()) + u"(" + call.Arg(0) + u")");
    });
  }
  auto events = MakeEvents(true);
  input.mouseLocked = true;
  events.OnFocusLost();
  // Focus handling only posts text; nothing runs until the engine ticks.
  EXPECT_TRUE(calls.empty());  // queued, not run
  // This tick runs the unlock pair before the gain posts the lock pair, which keeps the recorded
  // order unlock, show, lock, hide.
  engine->Tick();
  events.OnFocusGained();
  engine->Tick();
  EXPECT_EQ(calls, (Texts{u"LockMouse(false)", u"ShowSysMouse(true)", u"LockMouse(true)",
                          u"ShowSysMouse(false)"}));
  // After the second tick every posted command has run, so nothing is left queued.
  EXPECT_EQ(engine->Commands().Pending().Size(), 0u);
}

// The engine's own input layer behind the window: an arrow reaches a
// binding by its name, and focus loss re-locks only a locked, hidden pointer.
using EngineWindowInputTest = EngineTest;

TEST_F(EngineWindowInputTest, AnArrowKeyReachesItsNamedBinding) {
  // This uses the engine's real input layer, not RecordingInput, so the key goes through the
  // engine's own binding lookup.
  ClientWindowEvents events(engine.get(), nullptr, true);
  Run(u"CreateEntity(p) AddControlEvent(p,Left Arrow,OnDown,DoScript,NONE,Left,Log(left)) "
      u"BindControlsToEntity(p)");
  // Key 37 must reach the binding registered under the name "Left Arrow". On the next tick its
  // OnDown script posts Log(left).
  events.OnKeyDown(37);
  engine->Tick();
  const Texts pending = PendingTexts(*engine);
  // The check only requires Log(left) to be among the pending texts, not to be the only one.
  EXPECT_NE(std::find(pending.begin(), pending.end(), u"Log(left)"), pending.end());
}

TEST_F(EngineWindowInputTest, FocusRelocksALockedHiddenPointer) {
  ClientWindowEvents events(engine.get(), nullptr, true);
  // Locked but shown: on focus loss the pointer is unlocked, but no re-lock is armed.
  Run(u"LockMouse(true) ShowSysMouse(true)");
  events.OnFocusLost();
  events.OnFocusGained();
  EXPECT_EQ(PendingTexts(*engine), (Texts{kUnlock})) << "a shown pointer is not re-locked";
  engine->Commands().Pending().Clear();
  // Once the pointer is hidden, a locked, hidden pointer arms the re-lock, so the next gain queues
  // the lock text.
  Run(u"ShowSysMouse(false)");
  events.OnFocusLost();
  events.OnFocusGained();
  EXPECT_EQ(PendingTexts(*engine), (Texts{kUnlock, kLock}));
}

}  // namespace
}  // namespace zy
