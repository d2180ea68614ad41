// Sub-functions of STRING values: lengths, cleaning and escaping, numbers
// held as text, extensions, delimited fields, replacing and cutting.
#include <gtest/gtest.h>

#include "dyn_test_support.hpp"
#include "platform/random.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// Each test reads sub-functions of a string value named "s".
class DynTextTest : public testing::DynTest {
 protected:
  std::optional<std::u16string> ReadOf(std::u16string_view text, std::u16string_view sub) {
    // Called once per case, it adds "s" again with that case's text, so the read sees only that
    // text.
    Values().AddString(u"s", text);
    return Read(u"s." + std::u16string(sub));
  }
};

TEST_F(DynTextTest, ReadsOfText) {
  struct Case {
    const char16_t* text;
    const char16_t* sub;
    const char16_t* expected;
  };
  // Numbers held as text may have a leading space and an exponent (1e2 is 100). Rnd does not
  // refuse text that is not a number: "abc" rounds as zero, and Rnd(0) gives empty text.
  // GetParseCount counts separators plus one, except that empty text has no fields. Replace goes
  // left to right without searching its own output; SubString takes inclusive start and end
  // indexes, and an end past the last index (4 in "hello") or before the start gives empty text.
  const Case cases[] = {
      {u"hello", u"length", u"5"},
      {u"", u"Length", u"0"},
      {u"it's Bob's", u"sanitize", u"its Bobs"},
      {u"5", u"neg", u"-5"},
      {u" -2.5", u"Abs", u"2.5"},
      {u"1e2", u"neg", u"-100"},
      {u"3.14159", u"Rnd(2)", u"3.14"},
      {u"abc", u"Rnd(1)", u"0.0"},
      {u"3.14159", u"Rnd(0)", u""},
      {u"0", u"Randomize", u"0"},
      {u"file.tar.gz", u"RemoveExt", u"file.tar"},
      {u"noext", u"RemoveExt", u""},
      {u"a~b~c", u"GetParseCount(~)", u"3"},
      {u"abc", u"GetParseCount(~)", u"1"},
      {u"", u"GetParseCount(~)", u"0"},
      {u"~", u"GetParseCount(~)", u"2"},
      {u"banana", u"Replace(a,o)", u"bonono"},
      // The replacement holds the search text: it is not searched again.
      {u"banana", u"Replace(an,anan)", u"banananana"},
      {u"banana", u"Replace(na,)", u"ba"},
      {u"hello", u"SubString(1,3)", u"ell"},
      {u"hello", u"SubString(0,4)", u"hello"},
      {u"hello", u"SubString(4,4)", u"o"},
      {u"hello", u"SubString(3,1)", u""},
      {u"hello", u"SubString(2,5)", u""},
      {u"", u"SubString(0,0)", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadOf(c.text, c.sub), std::u16string(c.expected))
        << Utf16ToUtf8(c.text) << " ." << Utf16ToUtf8(c.sub);
  }
  // No case logs, not even those with empty results.
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(DynTextTest, SanitizeLeavesTheValueButEncodingChangesIt) {
  Values().AddString(u"s", u"it's (a, b) & c@d");
  // Sanitize drops the apostrophes only from what it returns; the stored value keeps them.
  EXPECT_EQ(Read(u"s.Sanitize"), u"its (a, b) & c@d");
  EXPECT_EQ(Read(u"s"), u"it's (a, b) & c@d");

  const std::u16string encoded = u"it[HY]s [LB]a[CM] b[RB] [AM] c[AT]d";
  // SanitizeEncode returns the escaped text and stores it: ' becomes [HY], ( [LB], the comma [CM],
  // ) [RB], & [AM] and @ [AT], while spaces stay.
  EXPECT_EQ(Read(u"s.SanitizeEncode"), encoded);
  EXPECT_EQ(Read(u"s"), encoded);
  // UnSanitizeEncode turns the tokens back and stores that result as well.
  EXPECT_EQ(Read(u"s.UnSanitizeEncode"), u"it's (a, b) & c@d");
  EXPECT_EQ(Read(u"s"), u"it's (a, b) & c@d");
}

TEST_F(DynTextTest, NumberReadsRefuseTextThatIsNotANumber) {
  // A trailing space, a bare exponent mark, a lone sign and empty text are all refused, unlike the
  // leading space accepted earlier.
  const char16_t* const not_numbers[] = {u"abc", u"12abc", u"", u"1.5 ", u"1e", u"-"};
  for (const char16_t* text : not_numbers) {
    EXPECT_EQ(ReadOf(text, u"neg"), std::nullopt) << Utf16ToUtf8(text);
    EXPECT_EQ(ReadOf(text, u"Abs"), std::nullopt);
    EXPECT_EQ(ReadOf(text, u"Randomize"), std::nullopt);
    // Each refusal names the sub-function and the variable "s".
    EXPECT_EQ(TakeLog(), (Lines{u".neg cannot change a non-numeric variable::s",
                                u".Abs cannot change a non-numeric variable::s",
                                u".Randomize cannot change a non-numeric variable::s"}));
  }
}

TEST_F(DynTextTest, RandomReadsFollowTheGenerator) {
  Values().Random().Seed(7);
  ZyRandom expected(7);
  // One draw per read, taken modulo the absolute value, so "-10" picks below 10 just as "10" does.
  EXPECT_EQ(ReadOf(u"10", u"Randomize"), FormatInt(expected.Next() % 10));
  EXPECT_EQ(ReadOf(u"-10", u"Randomize"), FormatInt(expected.Next() % 10));
  const std::u16string fields[] = {u"red", u"green", u"blue"};
  for (int i = 0; i < 5; ++i) {
    // RandomParse splits on its argument and picks the field at the next draw modulo the field
    // count, 3.
    EXPECT_EQ(ReadOf(u"red~green~blue", u"RandomParse(~)"), fields[expected.Next() % 3]);
  }
  // Empty text gives an empty pick instead of a failure.
  EXPECT_EQ(ReadOf(u"", u"RandomParse(~)"), u"");
}

TEST_F(DynTextTest, MissingOrWrongParametersAreRefused) {
  struct Case {
    const char16_t* sub;
    const char16_t* line;
  };
  // An empty "()" counts as missing for RandomParse; Pos is a list sub-function, not a string one.
  const Case cases[] = {
      {u"Rnd", u"SubFunctionProcess Rnd must have a parameter like .Rnd(2)"},
      {u"RandomParse", u"RandomParse is expecting a parameter like RandomParse(~)"},
      {u"RandomParse()", u"RandomParse is expecting a parameter like RandomParse(~)"},
      {u"GetParseCount", u"SubFunctionProcess GetParseCount is missing a parameter:GetParseCount"},
      {u"Replace(a)",
       u"SubFunctionProcess Replace must have two parameters like Replace(a,b):Replace(a)"},
      {u"Replace(a,b,c)",
       u"SubFunctionProcess Replace must have two parameters like Replace(a,b):Replace(a,b,c)"},
      {u"SubString(1)", u"SubFunctionProcess SubString is missing a parameter:SubString(1)"},
      {u"Pos(1)", u"DYN_STRING Unknown or incompatible type sub-function :Pos(1)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadOf(u"a~b", c.sub), std::nullopt) << Utf16ToUtf8(c.sub);
    EXPECT_EQ(TakeLog(), Lines{c.line});
  }
}

// An empty search text would match everywhere and never finish.
TEST_F(DynTextTest, ReplaceWithEmptySearchTextLeavesTheText) {
  // The read still succeeds with the text unchanged; only the log reports the empty search.
  EXPECT_EQ(ReadOf(u"banana", u"Replace(,x)"), u"banana");
  EXPECT_EQ(TakeLog(), Lines{u"SubFunctionProcess Replace cannot search for an empty text:s"});
}

TEST_F(DynTextTest, CurrentTimeOfTextVectorAndBinary) {
  Values().AddString(u"s", u"x");
  Values().AddVector(u"v", {});
  Values().AddBinary(u"b", {1, 2, 3});
  clock.Set(4242);
  // GetCurrentTime returns the clock time whatever the value holds, for strings, vectors and
  // binaries alike.
  EXPECT_EQ(Read(u"s.GetCurrentTime"), u"4242");
  EXPECT_EQ(Read(u"v.GetCurrentTime"), u"4242");
  EXPECT_EQ(Read(u"b.GetCurrentTime"), u"4242");
  // A binary's length is its byte count.
  EXPECT_EQ(Read(u"b.length"), u"3");
  EXPECT_EQ(Read(u"b.x"), std::nullopt);
  EXPECT_EQ(TakeLog(), Lines{u"DYN_BINARY Unknown or incompatible type sub-function :x"});
}

}  // namespace
}  // namespace zy
