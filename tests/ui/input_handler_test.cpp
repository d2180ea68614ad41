// The input handler's polled state: key tables and their bounds, the
// latch, buttons, the wheel's hold, pointer deltas, the locked pointer's
// edge warp, the turned view, and the system pointer calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/pointer_control.hpp"
#include "ui/input/input_handler.hpp"
#include "support/input_pointer.hpp"

namespace zy {
namespace {

// Fixture handler on a 640 x 480 screen with a fake clock at 5000 ms. The pointer records each
// call it gets as a string in calls. C++ initializes members in declaration order, and pointer is
// built from calls while input takes &pointer, so these three declarations must keep this order.
class InputHandlerTest : public ::testing::Test {
 protected:
  FakeClock clock{5000};
  std::vector<std::string> calls;
  RecordingPointer pointer{calls};
  InputHandler input{clock, &pointer, 640, 480};
};

// One raw key code and the table entry the handler is expected to write for it, which may differ
// from the code itself.
struct KeyCodeCase {
  int code;
  int stored;  // the code whose entry is set, -1 for none
};

// Shift (16) is stored at 306 and Caps Lock (20) at 311. Other codes from 0 through 100063 are
// stored as they come, including 308. The codes 100064, -3, -100000 and 2000000000 are refused:
// nothing is stored and the latch stays at -1.
TEST_F(InputHandlerTest, KeyTableBoundsAndHandlerTranslations) {
  const KeyCodeCase cases[] = {
      {87, 87},         {16, 306},        {20, 311},       {0, 0},
      {100063, 100063}, {100064, -1},     {-3, -1},        {-100000, -1},
      {2000000000, -1}, {308, 308},
  };
  for (const KeyCodeCase& c : cases) {
    // The latch keeps the first key until it is cleared, so each case starts from a cleared latch.
    input.ClearLastInput();
    input.KeyDown(c.code);
    if (c.stored >= 0) {
      EXPECT_EQ(input.KeyState(c.stored), 1) << c.code;
      EXPECT_EQ(input.LastInputKey(), c.stored) << c.code;
    } else {
      // Reading the raw code of a refused key returns 0 rather than failing, even for codes far
      // outside the table.
      EXPECT_EQ(input.KeyState(c.code), 0) << c.code;
      EXPECT_EQ(input.LastInputKey(), -1) << c.code;
    }
    // KeyUp takes the raw code and clears the translated entry, so KeyUp(16) resets 306.
    input.KeyUp(c.code);
    EXPECT_EQ(input.KeyState(c.stored >= 0 ? c.stored : c.code), 0) << c.code;
  }
}

TEST_F(InputHandlerTest, LatchKeepsTheFirstKeyUntilCleared) {
  input.KeyDown('A');
  input.ButtonDown(1);
  input.KeyDown('B');
  EXPECT_EQ(input.LastInputKey(), 'A');
  input.ClearLastInput();
  input.ButtonDown(2);
  input.KeyDown('C');
  // A button latches as 100000 plus its number, so button 2 gives 100002, and the key pressed
  // after it does not replace it.
  EXPECT_EQ(input.LastInputKey(), 100002);
  EXPECT_EQ(input.ButtonState(1), 1);
  input.ButtonUp(1);
  EXPECT_EQ(input.ButtonState(1), 0);
  EXPECT_EQ(input.ButtonState(-1), 0);
  EXPECT_EQ(input.ButtonState(64), 0) << "100064 lies outside the table";
}

// Milliseconds since the wheel turned, whether the read consumes the value, and the value expected
// back.
struct WheelCase {
  uint32_t afterMs;
  bool consume;
  int read;
};

// The wheel value is held for 100 ms inclusive: a read at 100 ms still gets 120, while a read at
// 101 ms gets 0.
TEST_F(InputHandlerTest, WheelHoldsFor100MsAndConsumingReadsItOnce) {
  const WheelCase cases[] = {
      {0, false, 120}, {100, false, 120}, {101, false, 0},  // past the hold
  };
  for (const WheelCase& c : cases) {
    // Each case gets its own clock and handler, so elapsed time does not add up across cases. The
    // pointer may be null.
    FakeClock fresh{5000};
    InputHandler wheel{fresh, nullptr, 640, 480};
    wheel.Wheel(120);
    fresh.Advance(c.afterMs);
    EXPECT_EQ(wheel.ReadWheel(c.consume), c.read) << c.afterMs;
  }
  // A consuming read returns the value once and then 0. A read that does not consume it leaves it
  // for the next read.
  input.Wheel(-240);
  EXPECT_EQ(input.ReadWheel(true), -240);
  EXPECT_EQ(input.ReadWheel(true), 0);
  input.Wheel(120);
  EXPECT_EQ(input.ReadWheel(false), 120);
  EXPECT_EQ(input.ReadWheel(false), 120);
}

// A delta covers the movement between two UpdateDeltas calls, not between two moves. Here x goes
// 300 to 330 (+30) and y goes 200 to 190 (-10). Centred positions subtract half the screen: 330 -
// 320 = 10 and 190 - 240 = -50.
TEST_F(InputHandlerTest, DeltasOncePerTickAndCentredPositions) {
  input.PointerMoved(300, 200, 640, 480);
  input.UpdateDeltas();
  input.PointerMoved(310, 195, 640, 480);
  input.PointerMoved(330, 190, 640, 480);
  input.UpdateDeltas();
  EXPECT_EQ(input.DeltaX(), 30);
  EXPECT_EQ(input.DeltaY(), -10);
  EXPECT_EQ(input.CentredX(), 10);
  EXPECT_EQ(input.CentredY(), -50);
  input.UpdateDeltas();
  EXPECT_EQ(input.DeltaX(), 0);
  EXPECT_TRUE(calls.empty()) << "an unlocked pointer is never warped";
}

// The position reported by the host, the position the handler should store, and whether a warp
// call is expected.
struct EdgeCase {
  int x, y;
  int storedX, storedY;
  bool warped;
};

// 640 x 480, margin 50: at or beyond 590 (430) the pointer jumps back by
// 490 (330); at or below 50 it jumps forward by as much.
TEST_F(InputHandlerTest, LockedPointerWarpsFromTheEdges) {
  // Worked cases: x 600 stores 600 - 490 = 110, and x 50 stores 540. y 440 stores 110, and y 10
  // stores 340. The corner case warps both axes in one call. 589 and 51 lie just inside the margin
  // and do not move.
  const EdgeCase cases[] = {
      {600, 200, 110, 200, true}, {590, 200, 100, 200, true}, {589, 200, 589, 200, false},
      {50, 200, 540, 200, true},  {51, 200, 51, 200, false},  {300, 440, 300, 110, true},
      {300, 10, 300, 340, true},  {639, 479, 149, 149, true},
  };
  // Locking records "confine 1" once, which is why calls is cleared inside the loop before each
  // case.
  input.LockPointer(true);
  for (const EdgeCase& c : cases) {
    calls.clear();
    input.PointerMoved(c.x, c.y, 640, 480);
    EXPECT_EQ(input.X(), c.storedX) << c.x << "," << c.y;
    EXPECT_EQ(input.Y(), c.storedY) << c.x << "," << c.y;
    // The warp call carries the stored position, the same one X and Y report.
    const std::vector<std::string> expected =
        c.warped ? std::vector<std::string>{"warp " + std::to_string(c.storedX) + " " +
                                            std::to_string(c.storedY)}
                 : std::vector<std::string>{};
    EXPECT_EQ(calls, expected) << c.x << "," << c.y;
  }
}

// With the warp, the delta is the real movement 580 to 600 = 20, not 580 to 110. The host's echo
// at 110 then adds nothing, and the later 110 to 115 counts as 5.
TEST_F(InputHandlerTest, TheWarpDoesNotShowInTheNextDelta) {
  input.LockPointer(true);
  input.PointerMoved(580, 240, 640, 480);
  input.UpdateDeltas();
  input.PointerMoved(600, 240, 640, 480);  // 20 to the right, then the jump
  EXPECT_EQ(input.X(), 110);
  input.PointerMoved(110, 240, 640, 480);  // the host reports the warp itself
  input.UpdateDeltas();
  EXPECT_EQ(input.DeltaX(), 20);
  input.PointerMoved(115, 240, 640, 480);
  input.UpdateDeltas();
  EXPECT_EQ(input.DeltaX(), 5);
}

// The pointer starts unlocked and shown, so the first two calls change nothing and record nothing.
// The repeated lock records once, and each later change records "confine" or "show" with 1 or 0.
TEST_F(InputHandlerTest, LockAndShowCallThePointerOnlyOnAChange) {
  input.LockPointer(false);
  input.ShowPointer(true);
  EXPECT_TRUE(calls.empty());
  input.LockPointer(true);
  input.LockPointer(true);
  input.ShowPointer(false);
  input.LockPointer(false);
  input.ShowPointer(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"confine 1", "show 0", "confine 0", "show 1"}));
}

// Turned view: X takes the reported y (100) and Y the reported x (400). CentredX subtracts 240,
// half the height. CentredY subtracts 320, half the width, and flips the sign: -(400 - 320) = -80.
TEST_F(InputHandlerTest, TurnedViewSwapsTheAxes) {
  input.SetViewRotated(true);
  input.PointerMoved(400, 100, 640, 480);
  EXPECT_EQ(input.X(), 100);
  EXPECT_EQ(input.Y(), 400);
  EXPECT_EQ(input.CentredX(), 100 - 240);
  EXPECT_EQ(input.CentredY(), -(400 - 320));
}

}  // namespace
}  // namespace zy
