// The dynamic value commands: the AddDyn family with their count messages,
// replacing a value by name, setting, stepping and dividing values,
// randomizing within bounds, DYNSetText, the payload as text, and
// ParseToDyn.
#include <gtest/gtest.h>

#include "dyn_test_support.hpp"
#include "platform/random.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

class DynCommandsTest : public testing::DynTest {};

// One case runs commands on the value v, which each case replaces, then compares the text read at
// read with expected.
struct CommandCase {
  const char16_t* commands;
  const char16_t* read;
  const char16_t* expected;
};

TEST_F(DynCommandsTest, AddingValuesOfEachType) {
  // Numbers are read from their leading part: "-12abc" gives -12. 0x10 is read as hex (16) and 010
  // as octal (8). Floats print with six decimals, and "x" as a float reads as 0.
  const CommandCase cases[] = {
      {u"AddDynINT(v,-12abc)", u"v", u"-12"},
      {u"AddDynInt(v, 7)", u"v", u"7"},
      {u"AddDynUINT(v,0x10)", u"v", u"16"},
      {u"AddDynUInt(v,010)", u"v", u"8"},
      {u"AddDynFLOAT(v,1.5)", u"v", u"1.500000"},
      {u"AddDynFloat(v,x)", u"v", u"0.000000"},
      {u"AddDynULONG(v,4294967295)", u"v", u"4294967295"},
      {u"AddDynULONG(v)", u"v", u"100000"},  // the clock now
      {u"AddDynSTRING(v,hello world)", u"v", u"hello world"},
      {u"AddDynString(v,)", u"v", u""},
      {u"AddDynList(v)", u"v.length", u"0"},
  };
  for (const auto& c : cases) {
    Run(c.commands);
    EXPECT_EQ(Read(c.read), std::u16string(c.expected)) << Utf16ToUtf8(c.commands);
  }
  EXPECT_EQ(TakeLog(), Lines{});
}

// (A statement always has at least one argument, so the commands that need
// only a name never show their count message.)
TEST_F(DynCommandsTest, CountMessages) {
  // Lower-case names log under the handler's own upper-case name, for example AddDynUInt as
  // "AddDynUINT". The prefix differs per command. RandomizeDynValueByID refuses 1 and 4 arguments,
  // ParseToDyn refuses 2, and SubtractDynValueByID refuses 2.
  Run(u"AddDynINT(a) AddDynInt(a) AddDynFLOAT(a) AddDynString(a) "
      u"AddDynUInt(a) RandomizeDynValueByID(a) RandomizeDynValueByID(a,1,2,3) "
      u"ParseToDyn(a,b) SetDynValueByID(a) IncrementDynValueByID(a) SubtractDynValueByID(1,2)");
  EXPECT_EQ(TakeLog(),
            (Lines{
                u"AddDynINT incorrect parameter count: 1",
                u"AddDynINT incorrect parameter count: 1",
                u"ProcessPendingCommands-CMD_AddDynFLOAT incorrect parameter count: 1",
                u"ProcessPendingCommands-CMD_AddDynSTRING incorrect parameter count: 1",
                u"ProcessPendingCommands- AddDynUINT incorrect parameter count: 1",
                u"ProcessPendingCommands- RandomizeDynValueByID incorrect parameter count: 1",
                u"ProcessPendingCommands- RandomizeDynValueByID incorrect parameter count: 4",
                u"ProcessPendingCommands- ParseToDyn incorrect parameter count: 2",
                u"ProcessPendingCommands-CMD_SetDynValueByID incorrect parameter count: 1",
                u"ProcessPendingCommands-CMD_IncrementDynValueByID incorrect parameter count: 1",
                u"ProcessPendingCommands-CMD_SubtractDynValueByID incorrect parameter count: 2",
            }));
}

TEST_F(DynCommandsTest, AddingANameAgainReplacesTheValueWithANewUid) {
  Run(u"AddDynInt(x,5)");
  const int32_t first_uid = Values().GetByName(u"x")->uid;
  const size_t count = Values().Count();
  // Re-adding x with another type replaces the entry: it gets a new uid, the old uid no longer
  // resolves, and the count stays the same.
  Run(u"AddDynString(x,five)");
  const DynValue* x = Values().GetByName(u"x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->type, DYN_STRING);
  EXPECT_NE(x->uid, first_uid);
  EXPECT_EQ(Values().GetByUid(first_uid), nullptr);
  EXPECT_EQ(Values().Count(), count);
  EXPECT_EQ(Read(u"x"), u"five");
}

TEST_F(DynCommandsTest, SettingAndSteppingValues) {
  // In these cases, text values are read as numbers: "40"+2 gives 42, and "x"-4 gives -4. Int
  // overflow wraps, so 2147483647+1 gives -2147483648, and UInt 0-1 gives 4294967295. Int division
  // truncates toward zero (-7/2 gives -3). INT_MIN/-1 stays INT_MIN. A float divided by 2.9 gives
  // 2.5, so the divisor was read as 2. A divisor of 0 or "zero" leaves the value unchanged.
  // SubtractDynValueByID stores first minus second into the third: an int gets 7, a float 7.5, and
  // a string "-2.000000".
  const CommandCase cases[] = {
      {u"AddDynInt(v,1) SetDynValueByID(v,42)", u"v", u"42"},
      {u"AddDynUInt(v,1) SetDynValueByID(v,0x20)", u"v", u"32"},
      {u"AddDynString(v,1) DYNSetText(v,a,b,,c)", u"v", u"abc"},
      {u"AddDynInt(v,1) DYNSetText(v,1,2)", u"v", u"12"},
      {u"AddDynString(v,40) IncrementDynValueByID(v,2)", u"v", u"42"},
      {u"AddDynInt(v,5) IncrementDynValueByID(v,3)", u"v", u"8"},
      {u"AddDynInt(v,2147483647) IncrementDynValueByID(v,1)", u"v", u"-2147483648"},
      {u"AddDynFloat(v,1.5) IncrementDynValueByID(v,0.25)", u"v", u"1.750000"},
      {u"AddDynULONG(v,10) IncrementDynValueByID(v,-3)", u"v", u"7"},
      {u"AddDynUInt(v,0) DecrementDynValueByID(v,1)", u"v", u"4294967295"},
      {u"AddDynFloat(v,1) DecrementDynValueByID(v,2.5)", u"v", u"-1.500000"},
      {u"AddDynString(v,x) DecrementDynValueByID(v,4)", u"v", u"-4"},
      {u"AddDynInt(v,-7) DivideDynValueByID(v,2)", u"v", u"-3"},
      {u"AddDynInt(v,-2147483648) DivideDynValueByID(v,-1)", u"v", u"-2147483648"},
      {u"AddDynUInt(v,7) DivideDynValueByID(v,2)", u"v", u"3"},
      {u"AddDynFloat(v,5) DivideDynValueByID(v,2)", u"v", u"2.500000"},
      {u"AddDynFloat(v,5) DivideDynValueByID(v,2.9)", u"v", u"2.500000"},
      {u"AddDynString(v,9) DivideDynValueByID(v,3)", u"v", u"3"},
      {u"AddDynInt(v,9) DivideDynValueByID(v,0)", u"v", u"9"},
      {u"AddDynString(v,9) DivideDynValueByID(v,zero)", u"v", u"9"},
      {u"AddDynInt(v,9) SubtractDynValueByID(10,2.5,v)", u"v", u"7"},
      {u"AddDynFloat(v,9) SubtractDynValueByID(10,2.5,v)", u"v", u"7.500000"},
      {u"AddDynString(v,9) SubtractDynValueByID(1,3,v)", u"v", u"-2.000000"},
      {u"AddDynMatrix(v) IncrementDynValueByID(v,1)", u"v.x", u".0"},
  };
  for (const auto& c : cases) {
    Run(c.commands);
    EXPECT_EQ(Read(c.read), std::u16string(c.expected)) << Utf16ToUtf8(c.commands);
  }
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(DynCommandsTest, MissingValuesAreLoggedByEachCommand) {
  // Each command logs its own missing-value line, with the Subtract form differing.
  // GetDynPtrByID(nope) logs nothing, so there are seven lines for eight commands.
  Run(u"SetDynValueByID(nope,1) IncrementDynValueByID(nope,1) DecrementDynValueByID(nope,1) "
      u"DivideDynValueByID(nope,1) SubtractDynValueByID(1,2,nope) DYNSetText(nope,a) "
      u"RandomizeDynValueByID(nope,5) GetDynPtrByID(nope)");
  EXPECT_EQ(TakeLog(),
            (Lines{
                u"ProcessPendingCommands-CMD_SetDynValueByID setvalue cannot find id::nope",
                u"ProcessPendingCommands-CMD_IncrementDynValueByID setvalue cannot find id::nope",
                u"ProcessPendingCommands-CMD_DecrementDynValueByID setvalue cannot find id::nope",
                u"ProcessPendingCommands-CMD_DivideDynValueByID setvalue cannot find id::nope",
                u"ProcessPendingCommands-CMD_SubtractDynValueByID dyn id not found::nope",
                u"ProcessPendingCommands-CMD_DYNSetText setvalue cannot find id::nope",
                u"ProcessPendingCommands- RandomizeDynValueByID setvalue cannot find id::nope",
            }));
}

// The generator is reseeded from the clock, so the pick is known.
TEST_F(DynCommandsTest, RandomizeWithinBounds) {
  struct Case {
    const char16_t* command;
    // The expected value is low + pick % span. A single bound of 10 or -10 both give 0..9. (5,10)
    // gives 5..9, and (-3,3) gives -3..2, so the upper bound is never reached.
    int low, span;
  };
  const Case cases[] = {
      {u"RandomizeDynValueByID(v,10)", 0, 10},
      {u"RandomizeDynValueByID(v,-10)", 0, 10},
      {u"RandomizeDynValueByID(v,5,10)", 5, 5},
      {u"RandomizeDynValueByID(v,-3,3)", -3, 6},
  };
  for (const auto& c : cases) {
    // Advancing the clock gives each case a different seed. Seeding ZyRandom with the same NowMs
    // repeats the command's first pick.
    clock.Advance(17);
    Run(u"AddDynInt(v,999)");
    Run(c.command);
    ZyRandom expected(clock.NowMs());
    EXPECT_EQ(Read(u"v"), FormatInt(c.low + expected.Next() % c.span)) << Utf16ToUtf8(c.command);
  }
  // With bounds 1 and 2 the span is 1, so the float always becomes 1.
  Run(u"AddDynFloat(f,0) RandomizeDynValueByID(f,1,2)");
  EXPECT_EQ(Read(u"f"), u"1.000000");
  EXPECT_EQ(TakeLog(), Lines{});
}

// Bounds the wrong way round are swapped; equal bounds and a zero maximum
// are refused; none of them divides by zero.
TEST_F(DynCommandsTest, RandomizeWithBadBounds) {
  // A zero maximum and equal bounds are each refused with "value cannot be zero", and v keeps 999.
  Run(u"AddDynInt(v,999) RandomizeDynValueByID(v,0) RandomizeDynValueByID(v,4,4)");
  EXPECT_EQ(Read(u"v"), u"999");
  // (10,5) is swapped to (5,10), so the result is 5 + pick % 5, and the swap is logged.
  Run(u"RandomizeDynValueByID(v,10,5)");
  ZyRandom expected(clock.NowMs());
  EXPECT_EQ(Read(u"v"), FormatInt(5 + expected.Next() % 5));
  Run(u"RandomizeDynValueByID(v,2147483647,-2147483648)");
  EXPECT_EQ(
      TakeLog(),
      (Lines{u"ProcessPendingCommands- RandomizeDynValueByID value cannot be zero::v",
             u"ProcessPendingCommands- RandomizeDynValueByID value cannot be zero::v",
             u"ProcessPendingCommands- RandomizeDynValueByID minimum above maximum, swapped:v",
             u"ProcessPendingCommands- RandomizeDynValueByID minimum above maximum, swapped:v"}));
  ZyRandom wide(clock.NowMs());
  // With the widest bounds, the expected value is the lowest bound plus the raw pick. The long
  // long literal keeps that sum from overflowing int.
  EXPECT_EQ(Read(u"v"), FormatInt(-2147483648LL + wide.Next()));
}

TEST_F(DynCommandsTest, PayloadIsSetAsEightBitText) {
  Run(u"AddDynString(s,old)");
  const std::vector<uint8_t> payload = {'h', 'i', 0xE9, 0, 'x'};
  // Bytes are taken one per character up to the zero byte: 0xE9 becomes U+00E9, and the 'x' after
  // the zero is dropped.
  processor.RunText(u"SetExternalAsciiToDyn(s)", payload);
  EXPECT_EQ(Read(u"s"), u"hi\u00e9");

  // Without a payload the command logs and leaves s unchanged. An unknown target is logged as
  // well.
  processor.RunText(u"SetExternalAsciiToDyn(s)");
  processor.RunText(u"SetExternalAsciiToDyn(nope)", payload);
  EXPECT_EQ(Read(u"s"), u"hi\u00e9");
  EXPECT_EQ(
      TakeLog(),
      (Lines{u"ProcessPendingCommands-CMD_SetExternalAsciiToDyn extern data does not exist::s",
             u"ProcessPendingCommands-CMD_SetExternalAsciiToDyn setvalue cannot find id::nope"}));
}

TEST_F(DynCommandsTest, ParseToDynFillsTargetsAndKeepsThePosition) {
  // The arguments are the text, the position value, the delimiter and the targets. From p=0, "x"
  // goes to a and "12" to b, and p becomes 5, just past "x~12~".
  Run(u"AddDynInt(p,0) AddDynString(a,) AddDynInt(b,0) ParseToDyn(x~12~yz,p,~,a,b)");
  EXPECT_EQ(Read(u"a"), u"x");
  EXPECT_EQ(Read(u"b"), u"12");
  EXPECT_EQ(Read(u"p"), u"5");
  // From 5, "yz" fills a and p reaches 7, the text length. b gets empty text, which an int reads
  // as 0.
  Run(u"ParseToDyn(x~12~yz,p,~,a,b)");
  EXPECT_EQ(Read(u"a"), u"yz");
  EXPECT_EQ(Read(u"b"), u"0");  // past the end: empty text
  EXPECT_EQ(Read(u"p"), u"7");

  // A target that cannot be set stops the fields; the position is kept.
  Run(u"SetDynValueByID(p,0) ParseToDyn(q~r~s,p,~,a,nope,b)");
  // a gets "q". The field "r" meant for nope is consumed and then the parse stops, so p is 4 and b
  // is not set.
  EXPECT_EQ(Read(u"a"), u"q");
  EXPECT_EQ(Read(u"p"), u"4");
  EXPECT_EQ(TakeLog(),
            Lines{u"ProcessPendingCommands- ElementsToDyn setvalue cannot find id::nope"});
}

TEST_F(DynCommandsTest, ParseToDynRefusals) {
  Run(u"AddDynInt(p,0) AddDynString(a,keep)");
  // An empty delimiter is refused, and so is a position value that does not exist; each has its
  // own message form.
  Run(u"ParseToDyn(x~y,p,,a) ParseToDyn(x~y,none,~,a)");
  // For the three-character text "x~y", -1 and 4 are out of range. Each refusal leaves a as
  // "keep", and p keeps the 4 it was set to.
  Run(u"SetDynValueByID(p,-1) ParseToDyn(x~y,p,~,a) SetDynValueByID(p,4) ParseToDyn(x~y,p,~,a)");
  EXPECT_EQ(Read(u"a"), u"keep");
  EXPECT_EQ(Read(u"p"), u"4");
  EXPECT_EQ(TakeLog(),
            (Lines{u"ProcessPendingCommands- ElementsToDyn invalid delimiter",
                   u"ElementsToDyn m_dynValueSystem.GetValue cannot find id::none",
                   u"ProcessPendingCommands- ParseToDyn start position out of range: -1",
                   u"ProcessPendingCommands- ParseToDyn start position out of range: 4"}));
  // The end of the text itself is a valid start.
  Run(u"SetDynValueByID(p,3) ParseToDyn(x~y,p,~,a)");
  EXPECT_EQ(Read(u"a"), u"");
  // Starting at 3, the text length, a gets empty text and p stays 3.
  EXPECT_EQ(Read(u"p"), u"3");
}

}  // namespace
}  // namespace zy
