// The text cache: statements read once are run again from it, but only for
// an equal text, within its byte bound, least recently used out first, and
// never with a reading that a changed apostrophe rule would make otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script_test_support.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

class TextCacheTest : public testing::ProcessorTest {
 protected:
  void SetUp() override {
    // On whatever the run's mode: these tests are about the cache itself.
    Texts().SetByteLimit(TextCache::kDefaultByteLimit);
    processor.DynValues().AddInt(u"i", 0);
  }
  TextCache& Texts() { return processor.Texts(); }
};

size_t SameHashForAll(std::u16string_view) { return 7; }

TEST_F(TextCacheTest, TextsOfTheSameHashNeverShareStatements) {
  Texts().UseHasher(SameHashForAll);
  const Lines texts = {u"Log(a)", u"Log(b)", u"Log(a) Log(b)", u"Log(ab)", u"Log(b)  "};
  Lines expected;
  for (int round = 0; round < 3; ++round) {
    for (const std::u16string& text : texts) processor.RunText(text);
    expected.insert(expected.end(), {u"a", u"b", u"a", u"b", u"ab", u"b"});
  }
  EXPECT_EQ(log.Lines(), expected);
  for (const std::u16string& text : texts) EXPECT_TRUE(Texts().Contains(text));
  EXPECT_EQ(Texts().Count(), texts.size());
}

TEST_F(TextCacheTest, StaysWithinItsBound) {
  Texts().SetByteLimit(16 * 1024);
  for (int n = 0; n < 300; ++n) {
    processor.RunText(u"&i ++; Log(" + FormatInt(n) + u",&i)");
    ASSERT_LE(Texts().Bytes(), Texts().ByteLimit()) << n;
  }
  EXPECT_LT(Texts().Count(), 300u);
  EXPECT_EQ(log.Lines().size(), 300u);
  EXPECT_EQ(log.Lines().back(), u"299300");  // Log joins its arguments
  int32_t i = 0;
  EXPECT_TRUE(processor.DynValues().GetInt(u"i", i));
  EXPECT_EQ(i, 300);
}

TEST_F(TextCacheTest, LeastRecentlyUsedLeavesFirst) {
  processor.RunText(u"Log(a)");
  const size_t one_text = Texts().Bytes();
  Texts().SetByteLimit(one_text * 3 + one_text / 2);
  processor.RunText(u"Log(b)");
  processor.RunText(u"Log(c)");
  processor.RunText(u"Log(a)");  // a is the most recent again
  processor.RunText(u"Log(d)");  // b goes
  EXPECT_TRUE(Texts().Contains(u"Log(a)"));
  EXPECT_FALSE(Texts().Contains(u"Log(b)"));
  EXPECT_TRUE(Texts().Contains(u"Log(c)"));
  EXPECT_TRUE(Texts().Contains(u"Log(d)"));
}

// The macro's texts push the running loop's text out of a small cache while
// it runs; the loop goes on from its own copy.
TEST_F(TextCacheTest, TextPushedOutWhileItRunsStaysWhole) {
  const std::u16string loop = u"while(&i < 4){ &i ++; RunMacro(m) } Log(done,&i)";
  processor.RunText(u"Log(warm)");
  Texts().SetByteLimit(Texts().Bytes() * 6);
  processor.Macros().Define(u"m", u"Log(&i) Log(one) Log(two) Log(three) Log(four) Log(five)");
  processor.RunText(loop);
  const Lines lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u + 4 * 6 + 1);
  EXPECT_EQ(lines[1], u"1");
  EXPECT_EQ(lines[19], u"4");
  EXPECT_EQ(lines.back(), u"done4");
  EXPECT_LE(Texts().Bytes(), Texts().ByteLimit());
}

TEST_F(TextCacheTest, TextLargerThanItsShareRunsUncached) {
  Texts().SetByteLimit(4096);
  std::u16string text;
  for (int n = 0; n < 200; ++n) text += u"&i ++; ";
  text += u"Log(&i)";
  processor.RunText(text);
  processor.RunText(text);
  EXPECT_EQ(log.Lines(), (Lines{u"200", u"400"}));
  EXPECT_LE(Texts().Bytes(), Texts().ByteLimit());
}

// The same text read under the other apostrophe rule is read again.
TEST_F(TextCacheTest, ApostropheRuleChangeReadsTheTextAgain) {
  Record(u"UISetToolTip");
  const std::u16string text = u"UISetToolTip('a,b')";
  processor.RunText(text);  // an apostrophe opens a quote that never closes: nothing runs
  processor.RunText(u"SetUseApostropheState(1)");
  processor.RunText(text);
  processor.RunText(u"SetUseApostropheState(0)");
  processor.RunText(text);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (Lines{u"'a", u"b'"}));
}

// A loop body's statements are read once, on the first pass.
TEST_F(TextCacheTest, LoopPassesRunFromTheFirstReading) {
  processor.RunText(u"while(&i < 50){ &i ++; Log(&i) }");
  ASSERT_EQ(log.Lines().size(), 50u);
  EXPECT_EQ(log.Lines()[49], u"50");
  EXPECT_TRUE(Texts().Contains(u"while(&i < 50){ &i ++; Log(&i) }"));
  EXPECT_EQ(Texts().Count(), 1u);
}

}  // namespace
}  // namespace zy
