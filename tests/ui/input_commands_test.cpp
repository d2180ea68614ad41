// The input commands as script text: the bindings list and rebinding on a
// settings list, GetControlKeyByIndex, the pointer and wheel values, the
// joystick reading, the pointer and UI flags, and their failure lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script/dyn/dyn_value.hpp"
#include "input_fixture.hpp"

namespace zy {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// The fixture supplies Run, Input, Tick, the log and the fake list. These helpers bind movement
// keys, read the list rows back and act out a rebind.
class InputCommandsTest : public InputFixture {
 protected:
  // The five events are numbered 0 to 4 in this order. W and S each have a down and an up event,
  // and Left MS has one.
  void AddMovementBindings() {
    Run(u"AddControlEvent(e,W,WhenDown,MoveFoward)");
    Run(u"AddControlEvent(e,W,WhenUp,StopFoward)");
    Run(u"AddControlEvent(e,S,WhenDown,MoveBackwards)");
    Run(u"AddControlEvent(e,S,WhenUp,StopBackwards)");
    Run(u"AddControlEvent(e,Left MS,OnDown,DoScript,Fire)");
    Run(u"BindControlsToEntity(e)");
  }
  // Each row becomes a triple of label, key text and data, so a whole list can be compared in one
  // expression.
  Rows ListRows() const {
    Rows rows;
    for (const FakeControlList::Row& row : list.rows) {
      rows.push_back({row.label, row.key, row.data});
    }
    return rows;
  }
  // The key of each event on the entity, in binding order. The Events result is dereferenced
  // without a check, so bindings must exist first.
  std::vector<int32_t> Keys() {
    std::vector<int32_t> keys;
    for (const ControlEvent& event : *system->Bindings().Events(*Entity())) {
      keys.push_back(event.key);
    }
    return keys;
  }
  // The settings screen's wait for a key: select, press, poll.
  void Rebind(int row, int key) {
    // The latch is cleared before the key goes down, so the poll sees only this press. The key is
    // released only after the poll has taken it.
    list.selected = row;
    Run(u"ClearKeyMSLastInput()");
    Input().KeyDown(key);
    Run(u"UpdateControlOnNextInput(list)");
    Input().KeyUp(key);
  }
  // GetByName is not checked, so the value must already exist as a vector.
  DynVector Vector(std::u16string_view name) {
    return commands.DynValues().GetByName(name)->vector;
  }
};

TEST_F(InputCommandsTest, BindingsListShowsOneRowPerKey) {
  AddMovementBindings();
  // The stale row must go: the command clears the list before it writes one row per key.
  list.rows.push_back({u"stale", u"", u""});
  Run(u"InListControlData(list)");
  // The data column holds the index of the key's first event. Both W events give "0", both S
  // events give "2", and Left MS gives "4".
  EXPECT_EQ(ListRows(), (Rows{{u"MoveFoward", u"W", u"0"},
                              {u"MoveBackwards", u"S", u"2"},
                              {u"Fire", u"Left MS", u"4"}}));
}

TEST_F(InputCommandsTest, RebindingFreesTheKeyElsewhereAndOpenRowsTakeAKey) {
  AddMovementBindings();
  Run(u"InListControlData(list)");
  // Both W events take 83 ('S'). Both S events lose their key and become -2, which the list shows
  // as "Open". The selection is cleared afterwards.
  Rebind(0, 'S');  // the forward row takes S from the backward row
  EXPECT_EQ(Keys(), (std::vector<int32_t>{83, 83, -2, -2, 100000}));
  EXPECT_EQ(ListRows(), (Rows{{u"MoveFoward", u"S", u"0"},
                              {u"MoveBackwards", u"Open", u"2"},
                              {u"Fire", u"Left MS", u"4"}}));
  EXPECT_EQ(list.selected, -1);
  // Rebuilding the list keeps the freed row open instead of dropping it.
  Run(u"InListControlData(list)");
  EXPECT_EQ(ListRows()[1], (std::vector<std::u16string>{u"MoveBackwards", u"Open", u"2"}));
  Rebind(1, 'W');
  EXPECT_EQ(Keys(), (std::vector<int32_t>{83, 83, 87, 87, 100000}));
  EXPECT_EQ(ListRows()[1], (std::vector<std::u16string>{u"MoveBackwards", u"W", u"2"}));
  // 100001 is shown as "Right MS" in the key column.
  Rebind(2, 100001);  // a mouse button is a key too
  EXPECT_EQ(Keys().back(), 100001);
  EXPECT_EQ(ListRows()[2][1], u"Right MS");
}

TEST_F(InputCommandsTest, RebindingWaitsForAKeyOtherThanEscape) {
  AddMovementBindings();
  Run(u"InListControlData(list)");
  list.selected = 0;
  Run(u"ClearKeyMSLastInput()");
  // A poll with no key pressed, and then one with key 27, both keep waiting: the keys are
  // unchanged, the row stays selected and nothing is logged.
  Run(u"UpdateControlOnNextInput(list)");  // nothing pressed yet
  Input().KeyDown(27);
  Run(u"UpdateControlOnNextInput(list)");
  EXPECT_EQ(Keys(), (std::vector<int32_t>{87, 87, 83, 83, 100000}));
  EXPECT_EQ(list.selected, 0) << "still waiting";
  EXPECT_FALSE(log.AnyStartsWith(u"UpdateControlOnNextInput"));
}

TEST_F(InputCommandsTest, RebindingWithoutASelectedBindingChangesNothing) {
  AddMovementBindings();
  Run(u"InListControlData(list)");
  // With no row selected, the poll logs a line and leaves every key as it was.
  Rebind(-1, 'S');
  EXPECT_EQ(Keys(), (std::vector<int32_t>{87, 87, 83, 83, 100000}));
  EXPECT_TRUE(log.AnyStartsWith(u"UpdateControlOnNextInput no binding at the selected row:"));
}

TEST_F(InputCommandsTest, BindingsListFailures) {
  // Three failures: a visual that does not exist, a visual of the wrong type, and a valid list
  // while no entity holds the controls.
  Run(u"InListControlData(nothing)");
  Run(u"InListControlData(button)");
  Run(u"InListControlData(list)");
  EXPECT_TRUE(log.Contains(u"CMD_InListControlData cannot find menu visual:nothing"));
  EXPECT_TRUE(log.Contains(u"CMD_InListControlData trying to write in a invalid type:2"));
  EXPECT_TRUE(log.Contains(u"CMD_InListControlData no active control bound:"));
  Run(u"UISetSpecificInputChannel(nothing,0)");
  EXPECT_TRUE(log.Contains(u"UISetSpecificInputChannel cannot find menu visual:nothing"));
}

TEST_F(InputCommandsTest, GetControlKeyByIndex) {
  AddMovementBindings();
  // A numeric key name is kept as a number, and its text comes back as "-3" at index 5.
  Run(u"AddControlEvent(e,-3,OnDown,Jump)");
  commands.DynValues().AddString(u"key", u"");
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"0", u"W"}, {u"2", u"S"}, {u"4", u"Left MS"}, {u"5", u"-3"},
  };
  for (const auto& c : cases) {
    Run(u"GetControlKeyByIndex(e," + std::u16string(c.first) + u",key)");
    EXPECT_EQ(commands.DynValues().GetByName(u"key")->text, c.second) << Utf16ToUtf8(c.first);
  }
  // Index 6 is past the six events. The failure line repeats the command name in its text.
  Run(u"GetControlKeyByIndex(e,6,key)");
  Run(u"GetControlKeyByIndex(nobody,0,key)");
  Run(u"GetControlKeyByIndex(e,0,missing)");
  EXPECT_TRUE(log.Contains(u"GetControlKeyByIndex GetControlKeyByIndex failed to get keycode:6"));
  EXPECT_TRUE(log.Contains(u"GetControlKeyByIndex cannot find entity:nobody"));
  EXPECT_TRUE(log.Contains(u"GetControlKeyByIndex setvalue cannot find id:missing"));
}

TEST_F(InputCommandsTest, PointerAndWheelToVectorValues) {
  commands.DynValues().AddVector(u"m", {});
  commands.DynValues().AddVector(u"a", {});
  // The pointer moves by (+10, -10) between the two ticks. The wheel adds 120 after the last tick.
  Input().PointerMoved(300, 200, kWidth, kHeight);
  Tick();
  Input().PointerMoved(310, 190, kWidth, kHeight);
  Tick();
  Input().Wheel(120);
  // One scale applies to all three axes: 10*2 = 20, -10*2 = -20 and 120*2 = 240.
  Run(u"MouseStateToDyn(m,2)");
  EXPECT_EQ(Vector(u"m").x, 20);
  EXPECT_EQ(Vector(u"m").y, -20);
  EXPECT_EQ(Vector(u"m").z, 240);
  // The scales are per axis here, x 1, y 2 and z 3. Y gives -10*2 = -20 again because the delta
  // stays until the next tick. Z is 0 because the first read took the wheel.
  Run(u"MouseStateToDyn(m,1,2,3)");
  EXPECT_EQ(Vector(u"m").y, -20);
  EXPECT_EQ(Vector(u"m").z, 0) << "the wheel was consumed";
  // The position is measured from the screen centre with y pointing down: 310-320 = -10 and
  // 190-240 = -50.
  Run(u"MouseAbsStateToDyn(a)");
  EXPECT_EQ(Vector(u"a").x, -10);
  EXPECT_EQ(Vector(u"a").y, -50);
  commands.DynValues().AddInt(u"i", 7);
  // A value that is not a vector is left as it was, with no failure line expected.
  Run(u"MouseAbsStateToDyn(i)");
  EXPECT_EQ(commands.DynValues().GetByName(u"i")->intValue, 7);
  Run(u"MouseAbsStateToDyn(missing)");
  EXPECT_TRUE(log.Contains(u"MouseAbsStateToDyn m_dynValueSystem.GetValue cannot find id:missing"));
  // The accelerometer reading writes zeros into the vector.
  Run(u"AccelerometerStateToDyn(m,5)");
  EXPECT_EQ(Vector(u"m").x, 0);
}

struct EdgeFactorCase {
  const char16_t* args;
  int pointerX, pointerY;  // window pixels on 640 x 480
  float x, y;
};

TEST_F(InputCommandsTest, FactorMouseToEdge) {
  // Cases on 640 x 480, centre (320, 240). 480 gives 160/320 = 0.5, and 120 gives -120/240 = -0.5.
  // The fifth and sixth arguments are added to the offset: 160 + (-160) = 0. The last two are dead
  // zones taken off before dividing: (160-40)/320 = 0.375, y 200 is 40 from the centre and gives
  // 0, and (300-240-40)/240 = 20/240.
  const EdgeFactorCase cases[] = {
      {u"fx,fy,1,1", 480, 120, 0.5f, -0.5f},
      {u"fx,fy,2,4", 640, 480, 2.0f, 4.0f},
      {u"fx,fy,1,1,-160,0", 480, 240, 0.0f, 0.0f},
      {u"fx,fy,1,1,0,0,40,40", 480, 200, 0.375f, 0.0f},
      {u"fx,fy,1,1,0,0,40,40", 160, 300, -0.375f, 20.0f / 240.0f},
  };
  commands.DynValues().AddFloat(u"fx", 0);
  commands.DynValues().AddFloat(u"fy", 0);
  for (const EdgeFactorCase& c : cases) {
    Input().PointerMoved(c.pointerX, c.pointerY, kWidth, kHeight);
    Run(u"FactorMouseToEdge(" + std::u16string(c.args) + u")");
    EXPECT_FLOAT_EQ(commands.DynValues().GetByName(u"fx")->floatValue, c.x) << Utf16ToUtf8(c.args);
    EXPECT_FLOAT_EQ(commands.DynValues().GetByName(u"fy")->floatValue, c.y) << Utf16ToUtf8(c.args);
  }
  // Two arguments: the values hold their own scales.
  commands.DynValues().GetByName(u"fx")->floatValue = 3;
  commands.DynValues().GetByName(u"fy")->floatValue = 3;
  Input().PointerMoved(480, 360, kWidth, kHeight);
  Run(u"FactorMouseToEdge(fx,fy)");
  EXPECT_FLOAT_EQ(commands.DynValues().GetByName(u"fx")->floatValue, 1.5f);
  EXPECT_FLOAT_EQ(commands.DynValues().GetByName(u"fy")->floatValue, 1.5f);
}

TEST_F(InputCommandsTest, FactorMouseToEdgeOnAScreenOfNoSizeGivesZero) {
  commands.DynValues().AddFloat(u"fx", 9);
  commands.DynValues().AddFloat(u"fy", 9);
  // A screen width of 0 gives 0 for both values instead of dividing by zero.
  Input().PointerMoved(5, 5, 0, 1);
  Run(u"FactorMouseToEdge(fx,fy,1,1)");
  EXPECT_EQ(commands.DynValues().GetByName(u"fx")->floatValue, 0.0f);
  EXPECT_EQ(commands.DynValues().GetByName(u"fy")->floatValue, 0.0f);
  Run(u"FactorMouseToEdge(fx,missing)");
  EXPECT_TRUE(log.Contains(u"FactorMouseToEdge setvalue cannot find id:missing"));
}

TEST_F(InputCommandsTest, PointerAndUiFlags) {
  // The second ShowSysMouse(false) makes no new platform call: the four recorded calls show that
  // each state is passed on only when it changes.
  Run(u"LockMouse(true) ShowSysMouse(false) ShowSysMouse(false)");
  EXPECT_TRUE(Input().PointerLocked());
  EXPECT_FALSE(Input().PointerShown());
  Run(u"LockMouse(false) ShowSysMouse(true)");
  EXPECT_EQ(pointerCalls, (std::vector<std::string>{"confine 1", "show 0", "confine 0", "show 1"}));
  Run(u"UISetMouseLock(2) FilterUiInput(true)");
  EXPECT_EQ(state.uiMouseLock, 2u);
  EXPECT_TRUE(state.uiInputFilter);
  // ViewSwap turns both the input and the projection.
  Run(u"ViewSwap(true)");
  EXPECT_TRUE(Input().ViewRotated());
  EXPECT_TRUE(state.Projection().ViewRotated());
  Run(u"ViewSwap(false) Vibrate(1)");
  EXPECT_FALSE(Input().ViewRotated());
  EXPECT_TRUE(log.Contains(u"Vibrate is not handled on current platform"));
  // UISetSpecificInputChannel needs a channel as well as a visual, so one argument is logged as a
  // wrong count.
  Run(u"UISetSpecificInputChannel(menu)");
  EXPECT_TRUE(log.Contains(u"UISetSpecificInputChannel incorrect parameter count: 1"));
}

}  // namespace
}  // namespace zy
