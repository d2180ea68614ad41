// Sub-functions of INT, UINT, FLOAT and ULONG values: float text, rounding,
// powers and limits, random picks, time stamps and short time texts, and
// the messages for sub-functions a type does not have.
#include <gtest/gtest.h>

#include "dyn_test_support.hpp"
#include "platform/random.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// The shared fixture is used unchanged.
class DynNumbersTest : public testing::DynTest {};

// One read case: the command that makes the value, the read path, and the expected text.
struct ReadCase {
  const char16_t* setup;
  const char16_t* read;
  const char16_t* expected;
};

TEST_F(DynNumbersTest, FloatAndIntReadsThroughSubFunctions) {
  // A plain float read shows six decimals, but sub-function results drop a leading zero and
  // trailing zeros: 0.5 reads ".5" and zero reads ".0", while Rnd(3) on 2.5 keeps "2.500". Pow
  // works on the absolute value and restores the sign, so -2 squared is -4; a second argument
  // multiplies, 2^3*1.5 = 12, and a third turns that 12 into 10. Max and Min with one argument
  // compare it with the value; with two they compare only the arguments, so Min(4,3) on 2 gives 3.
  const ReadCase cases[] = {
      {u"AddDynFloat(f,0.5)", u"f", u"0.500000"},
      {u"AddDynFloat(f,0.5)", u"f.Abs", u".5"},
      {u"AddDynFloat(f,0)", u"f.Abs", u".0"},
      {u"AddDynFloat(f,10.25)", u"f.Abs", u"10.25"},
      {u"AddDynFloat(f,-0.25)", u"f.Abs", u".25"},
      {u"AddDynFloat(f,0.25)", u"f.neg", u"-.25"},
      {u"AddDynFloat(f,0.25)", u"f.Neg", u"-.25"},
      {u"AddDynFloat(f,0)", u"f.neg", u".0"},  // no bare "-" for minus zero
      {u"AddDynFloat(f,-3)", u"f.Abs", u"3"},
      {u"AddDynFloat(f,-7.75)", u"f.Rnd(0)", u"-7"},
      {u"AddDynFloat(f,2.5)", u"f.Rnd(3)", u"2.500"},
      {u"AddDynFloat(f,2.76)", u"f.Rnd(1)", u"2.8"},
      {u"AddDynFloat(f,2.5)", u"f.Rnd(7)", u""},
      {u"AddDynFloat(f,2)", u"f.Pow(3)", u"8"},
      {u"AddDynFloat(f,2)", u"f.Pow(3,1.5)", u"12"},
      {u"AddDynFloat(f,2)", u"f.Pow(3,1.5,10)", u"10"},
      {u"AddDynFloat(f,-2)", u"f.Pow(2)", u"-4"},
      {u"AddDynFloat(f,-4)", u"f.Pow(0.5)", u"-2"},  // |value|: no NaN
      {u"AddDynFloat(f,2)", u"f.Max(5)", u"5"},
      {u"AddDynFloat(f,2)", u"f.Max(1)", u"2"},
      {u"AddDynFloat(f,2)", u"f.Max(1,7)", u"7"},
      {u"AddDynFloat(f,2)", u"f.Min(1)", u"1"},
      {u"AddDynFloat(f,2)", u"f.Min(4,3)", u"3"},
      {u"AddDynFloat(f,0)", u"f.Exp", u"1"},
      {u"AddDynFloat(f,1)", u"f.Exp", u"2.71828182846"},
      {u"AddDynFloat(f,0)", u"f.Sin", u".0"},
      {u"AddDynFloat(f,5)", u"f.Sin(0)", u".0"},
      {u"AddDynInt(i,-7)", u"i.Abs", u"7"},
      {u"AddDynInt(i,-2147483648)", u"i.Abs", u"2147483648"},
      {u"AddDynInt(i,0)", u"i.Randomize", u"0"},
      {u"AddDynInt(i,-5)", u"i.Randomize", u"0"},
      {u"AddDynUInt(u,0)", u"u.Randomize", u"0"},
      {u"AddDynULONG(t,0)", u"t.Randomize", u"0"},
  };
  // Each setup adds the value again under its name, so every read sees only that case's number.
  for (const auto& c : cases) {
    Run(c.setup);
    EXPECT_EQ(Read(c.read), std::u16string(c.expected))
        << Utf16ToUtf8(c.setup) << " " << Utf16ToUtf8(c.read);
  }
  // None of these reads logs, including the empty result of Rnd(7), Abs of -2147483648 written
  // without wrapping, and Randomize of 0 or a negative giving 0.
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(DynNumbersTest, ClampChangesTheStoredValue) {
  Run(u"AddDynInt(i,15) AddDynFloat(f,-12.5)");
  // Clamp returns the clamped value and also stores it, as the plain read after it shows.
  EXPECT_EQ(Read(u"i.Clamp(0,10)"), u"10");
  EXPECT_EQ(Read(u"i"), u"10");
  EXPECT_EQ(Read(u"f.Clamp(-2,3)"), u"-2");
  // The stored float reads back in the plain six-decimal form.
  EXPECT_EQ(Read(u"f"), u"-2.000000");
  // A value already inside the bounds is returned unchanged.
  EXPECT_EQ(Read(u"i.Clamp(0,20)"), u"10");

  // A missing bound is refused rather than clamping to 0.
  EXPECT_EQ(Read(u"i.Clamp(3)"), std::nullopt);
  // The refused Clamp left the stored 10 in place.
  EXPECT_EQ(Read(u"i"), u"10");
  EXPECT_EQ(TakeLog(), Lines{u"SubFunctionProcess Clamp is missing a parameter:Clamp(3)"});
}

TEST_F(DynNumbersTest, RandomizePicksBelowTheValue) {
  Run(u"AddDynInt(i,10) AddDynUInt(u,7) AddDynULONG(t,1000)");
  Values().Random().Seed(42);
  ZyRandom expected(42);
  // Each Randomize draws the next number in sequence, so the order of these three reads matters;
  // the pick is the draw modulo the value.
  EXPECT_EQ(Read(u"i.Randomize"), FormatInt(expected.Next() % 10));
  EXPECT_EQ(Read(u"u.Randomize"), FormatInt(expected.Next() % 7));
  EXPECT_EQ(Read(u"t.Randomize"), FormatInt(expected.Next() % 1000));
  EXPECT_EQ(Read(u"i"), u"10");  // reading does not store the pick
}

TEST_F(DynNumbersTest, RefusedFloatReadsLogWhy) {
  struct Refusal {
    const char16_t* setup;
    const char16_t* read;
    const char16_t* line;
  };
  // Pow takes one to three arguments, so four are refused with the same message as none; Exp(1000)
  // overflows to infinity, and each such result is refused instead of written.
  const Refusal cases[] = {
      {u"AddDynFloat(f,2)", u"f.Rnd", u"SubFunctionProcess Rnd must have a parameter like .Rnd(2)"},
      {u"AddDynFloat(f,2)", u"f.Pow", u"SubFunctionProcess Pow must have a parameter like Pow(2)"},
      {u"AddDynFloat(f,2)", u"f.Pow(1,2,3,4)",
       u"SubFunctionProcess Pow must have a parameter like Pow(2)"},
      {u"AddDynFloat(f,2)", u"f.Max", u"SubFunctionProcess Max is missing a parameter:Max"},
      // 0 to a negative power is infinite; times 0 it would be NaN.
      {u"AddDynFloat(f,0)", u"f.Pow(-1)",
       u"SubFunctionProcess result is not a finite number:Pow(-1)"},
      {u"AddDynFloat(f,0)", u"f.Pow(-1,0)",
       u"SubFunctionProcess result is not a finite number:Pow(-1,0)"},
      {u"AddDynFloat(f,1000)", u"f.Exp", u"SubFunctionProcess result is not a finite number:Exp"},
  };
  // Each refusal gives no text and exactly one log line.
  for (const auto& c : cases) {
    Run(c.setup);
    EXPECT_EQ(Read(c.read), std::nullopt) << Utf16ToUtf8(c.read);
    EXPECT_EQ(TakeLog(), Lines{c.line}) << Utf16ToUtf8(c.read);
  }
}

TEST_F(DynNumbersTest, SubFunctionATypeLacksIsLoggedWithTheTypeName) {
  // AddDynString with four arguments makes a vector, so its message names DYN_VECTOR.
  const ReadCase cases[] = {
      {u"AddDynInt(v,1)", u"v.neg", u"DYN_INT Unknown or incompatible type sub-function :neg"},
      {u"AddDynUInt(v,1)", u"v.Abs", u"DYN_UINT Unknown or incompatible type sub-function :Abs"},
      {u"AddDynFloat(v,1)", u"v.length",
       u"DYN_FLOAT Unknown or incompatible type sub-function :length"},
      {u"AddDynULONG(v,1)", u"v.Nope(1,2)",
       u"DYN_ULONG Unknown or incompatible type sub-function :Nope(1,2)"},
      {u"AddDynString(v,a)", u"v.x", u"DYN_STRING Unknown or incompatible type sub-function :x"},
      {u"AddDynString(v,1,2,3)", u"v.Abs",
       u"DYN_VECTOR Unknown or incompatible type sub-function :Abs"},
      {u"AddDynMatrix(v)", u"v.length",
       u"DYN_MATRIX Unknown or incompatible type sub-function :length"},
  };
  for (const auto& c : cases) {
    Run(c.setup);
    // Drops any lines the setup wrote, so only the read's own message is compared.
    TakeLog();
    EXPECT_EQ(Read(c.read), std::nullopt) << Utf16ToUtf8(c.read);
    EXPECT_EQ(TakeLog(), Lines{c.expected});
  }
  // Through an argument the failed read leaves the argument empty.
  Run(u"AddDynInt(v,1) Log(a,&v.neg,b)");
  EXPECT_EQ(TakeLog(), (Lines{u"DYN_INT Unknown or incompatible type sub-function :neg", u"ab"}));
}

TEST_F(DynNumbersTest, TimeStampsMeasureAgainstTheClock) {
  // Without a value the stamp takes the clock time, which the fixture starts at 100000.
  Run(u"AddDynULONG(start)");
  EXPECT_EQ(Read(u"start"), u"100000");
  clock.Advance(125000);
  // GetCurrentTime reads the clock, not the stored stamp.
  EXPECT_EQ(Read(u"start.GetCurrentTime"), u"225000");
  EXPECT_EQ(Read(u"start.TimePassed"), u"125000");
  // 125000 ms is about 2.08 minutes, given as whole minutes, 2.
  EXPECT_EQ(Read(u"start.MinutesPassed"), u"2");

  // A stamp in the future gives the distance the other way.
  Run(u"AddDynULONG(later,226000)");
  // The stamp is 1000 ms after the clock's 225000, and the result is still the positive distance.
  EXPECT_EQ(Read(u"later.TimePassed"), u"1000");

  // The 32-bit clock wraps: 0xFFFFFF00 was 512 ms before 0x100.
  clock.Set(0x100);
  Run(u"AddDynULONG(old,0xFFFFFF00)");
  // Unsigned 32-bit subtraction: 0x100 - 0xFFFFFF00 wraps to 0x200.
  EXPECT_EQ(Read(u"old.TimePassed"), u"512");
}

TEST_F(DynNumbersTest, ShortTimeTexts) {
  // FmtShortTime takes milliseconds and drops the leftover part of a second (999 gives "0:00"),
  // while FmtShortTimeSecs takes seconds. Hours appear only from 3600 s, and then minutes get two
  // digits: 3725 s is 1 h 2 min 5 s, "1:02:05". Hours are not capped: 4294967295 s is 1193046 h
  // plus 1695 s, that is 28 min 15 s.
  const ReadCase cases[] = {
      {u"AddDynULONG(t,65000)", u"t.FmtShortTime", u"1:05"},
      {u"AddDynULONG(t,3725000)", u"t.FmtShortTime", u"1:02:05"},
      {u"AddDynULONG(t,999)", u"t.FmtShortTime", u"0:00"},
      {u"AddDynULONG(t,600000)", u"t.FmtShortTime", u"10:00"},
      {u"AddDynULONG(t,3599000)", u"t.FmtShortTime", u"59:59"},
      {u"AddDynULONG(t,3600000)", u"t.FmtShortTime", u"1:00:00"},
      {u"AddDynULONG(t,36610000)", u"t.FmtShortTime", u"10:10:10"},
      {u"AddDynULONG(t,65)", u"t.FmtShortTimeSecs", u"1:05"},
      {u"AddDynULONG(t,3725)", u"t.FmtShortTimeSecs", u"1:02:05"},
      {u"AddDynULONG(t,4294967295)", u"t.FmtShortTimeSecs", u"1193046:28:15"},
  };
  for (const auto& c : cases) {
    Run(c.setup);
    EXPECT_EQ(Read(c.read), std::u16string(c.expected)) << Utf16ToUtf8(c.setup);
  }
}

// Arguments of a sub-function may themselves read values, nesting brackets.
TEST_F(DynNumbersTest, NestedArgumentsAreReadFirst) {
  Run(u"AddDynFloat(a,2) AddDynFloat(b,1) AddDynInt(n,3)");
  // The inner read runs first: with n = 3, a.Pow(3,1.5) is 2^3*1.5 = 12, then b.Max(12,1) compares
  // only the two arguments and gives 12.
  EXPECT_EQ(Read(u"b.Max(&a.Pow(&n,1.5),1)"), u"12");
  // Min with two arguments ignores b's own 1: min(2, 3) is 2.
  Run(u"Log(&b.Min(&a,&n))");
  EXPECT_EQ(TakeLog(), Lines{u"2"});

  // Unlike inside Log, a failed argument read here refuses the whole read, and a failed nested
  // sub-function logs both its own line and the outer one.
  EXPECT_EQ(Read(u"b.Max(&nothing)"), std::nullopt);
  EXPECT_EQ(Read(u"b.Max(&n.neg)"), std::nullopt);
  EXPECT_EQ(TakeLog(), (Lines{u"Sub dyn param cannot be found::&nothing",
                              u"DYN_INT Unknown or incompatible type sub-function :neg",
                              u"Sub dyn param cannot be found::&n.neg"}));
}

}  // namespace
}  // namespace zy
