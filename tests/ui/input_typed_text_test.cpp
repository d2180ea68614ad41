// The typed text: characters by key with Shift and Caps Lock, Backspace
// counting, the 13-character limit, the edit target, and keys that type
// nothing. Keys arrive as the window reports them (before its translations).
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.hpp"
#include "platform/text.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/input/typed_character.hpp"

namespace zy {
namespace {

struct TypedCase {
  int code;
  bool shift;
  bool caps;
  char16_t typed;  // 0: nothing
};

TEST(TypedCharacter, ByKeyShiftAndCapsLock) {
  const TypedCase cases[] = {
      {65, false, false, u'a'}, {65, true, false, u'A'},  {90, false, true, u'Z'},
      {90, true, true, u'Z'},   {49, false, false, u'1'}, {49, true, false, u'!'},
      {48, true, false, u')'},  {50, true, true, u'@'},   {187, false, false, u'='},
      {187, true, false, u'+'}, {189, false, false, u'-'}, {189, true, false, u'_'},
      {222, false, false, u'\''}, {222, true, false, u'"'}, {188, true, false, u'<'},
      {190, false, false, u'.'}, {191, true, false, u'?'}, {186, false, false, u';'},
      {219, true, false, u'{'}, {220, false, false, u'\\'}, {221, true, false, u'}'},
      {192, false, false, u'~'}, {192, true, false, u'`'}, {32, false, false, u' '},
      {13, false, false, u'\r'}, {9, false, false, u'\t'},
      // keypad digits and signs
      {96, false, false, u'0'}, {105, true, false, u'9'}, {106, false, false, u'*'},
      {107, false, false, u'+'}, {109, false, false, u'-'}, {110, false, false, u'.'},
      {111, false, false, u'/'},
      // keys without a character
      {37, false, false, 0}, {38, false, false, 0}, {39, false, false, 0}, {40, false, false, 0},
      {33, false, false, 0}, {34, false, false, 0}, {35, false, false, 0}, {36, false, false, 0},
      {44, false, false, 0}, {45, false, false, 0}, {46, false, false, 0}, {112, false, false, 0},
      {123, false, false, 0}, {17, false, false, 0}, {18, false, false, 0}, {91, false, false, 0},
      {92, false, false, 0},  {93, false, false, 0}, {144, false, false, 0},
      {145, false, false, 0}, {19, false, false, 0}, {306, false, false, 0},
      {308, false, false, 0}, {27, false, false, 0}, {8, false, false, 0},
      {100000, false, false, 0}, {-1, false, false, 0},
  };
  for (const TypedCase& c : cases) {
    EXPECT_EQ(TypedCharacter(c.code, c.shift, c.caps), c.typed)
        << c.code << " shift " << c.shift << " caps " << c.caps;
  }
}

class TypedTextTest : public ::testing::Test {
 protected:
  TypedTextTest() { input.SetGameInput(false); }
  // A key as the window delivers it: down, then the press.
  void Press(int code) {
    input.KeyDown(code);
    input.TypeKey(code);
    input.KeyUp(code);
  }
  FakeClock clock{0};
  InputHandler input{clock, nullptr, 800, 600};
};

TEST_F(TypedTextTest, ShiftHeldTypesShiftedAndCapsLockToggles) {
  Press('A');
  input.KeyDown(16);  // Shift, held
  input.TypeKey(16);
  Press('B');
  Press('1');
  input.KeyUp(16);
  Press(20);  // Caps Lock on
  Press('C');
  Press('2');
  Press(20);  // off
  Press('D');
  EXPECT_EQ(input.TypedText(), u"aB!C2d");
  EXPECT_FALSE(input.CapsLockOn());
}

TEST_F(TypedTextTest, ThirteenCharactersAtMostAndTheFourteenthStartsAfresh) {
  for (int i = 0; i < 13; ++i) Press('A' + i);
  EXPECT_EQ(input.TypedText(), u"abcdefghijklm");
  Press('Z');
  EXPECT_EQ(input.TypedText(), u"z");
}

TEST_F(TypedTextTest, BackspacesCountAndEscapeShiftArrowsTypeNothing) {
  Press(8);
  Press(8);
  Press(27);
  Press(39);   // Right arrow, not an apostrophe
  Press(112);  // F1, not "p"
  Press(187);  // "=" reaches the text although its key code becomes 43
  EXPECT_EQ(input.BackspaceCount(), 2);
  EXPECT_EQ(input.TypedText(), u"=");
}

TEST_F(TypedTextTest, NothingIsTypedWhileGameInputIsOn) {
  input.SetGameInput(true);
  Press('A');
  Press(8);
  EXPECT_EQ(input.TypedText(), u"");
  EXPECT_EQ(input.BackspaceCount(), 0);
  EXPECT_EQ(input.KeyState('A'), 0);
  EXPECT_EQ(input.LastInputKey(), 'A') << "the key tables are fed all the same";
}

TEST_F(TypedTextTest, TakingClearsAndANewEditTargetStartsAfresh) {
  EXPECT_EQ(input.TakeTypedText(u"box1"), u"");
  Press('A');
  EXPECT_EQ(input.TakeTypedText(u"box1"), u"a");
  EXPECT_EQ(input.TakeTypedText(u"box1"), u"");
  Press('B');
  Press(8);
  EXPECT_EQ(input.TakeTypedText(u"box2"), u"") << "typed for another box";
  EXPECT_EQ(input.BackspaceCount(), 0);
}

}  // namespace
}  // namespace zy
