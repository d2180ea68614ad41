// A handler's Int, Unsigned and Float of an argument are the conversions of
// its text, whether the statement was read just now or comes from the text
// cache, and whether the argument was written out or came from a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_test_support.hpp"

namespace zy {
namespace {

struct ArgumentNumbers {
  std::u16string text;
  int32_t asInt;
  uint32_t asUnsigned;
  double asFloat;
};

class ArgumentNumbersTest : public testing::ProcessorTest {
 protected:
  ArgumentNumbersTest() {
    processor.RegisterHandler(u"SetFov", [this](const CommandCall& call) {
      for (int i = 0; i < call.Count(); ++i) {
        seen.push_back({call.Arg(i), call.Int(i), call.Unsigned(i), call.Float(i)});
      }
    });
  }

  // Each argument as the handler saw it must match its own text's conversions.
  void ExpectConsistent() const {
    for (const ArgumentNumbers& arg : seen) {
      SCOPED_TRACE(std::string(arg.text.begin(), arg.text.end()));
      EXPECT_EQ(arg.asInt, ToInt(arg.text));
      EXPECT_EQ(arg.asUnsigned, ToUnsigned(arg.text));
      EXPECT_EQ(arg.asFloat, ToFloat(arg.text));
    }
  }

  std::vector<ArgumentNumbers> seen;
};

TEST_F(ArgumentNumbersTest, WrittenArgumentsOnEveryRun) {
  const std::u16string text =
      u"SetFov(2.5,-7,0x1F,abc,4294967295,99999999999,1e3,\" 12\",-0,017,)";
  for (int run = 0; run < 3; ++run) processor.RunText(text);
  ASSERT_EQ(seen.size(), 33u);
  ExpectConsistent();
  EXPECT_EQ(seen[33 - 11].asFloat, 2.5);  // the last run saw the same numbers
}

TEST_F(ArgumentNumbersTest, ValuesOfEveryTypeAsTheyChange) {
  processor.RunText(
      u"AddDynInt(i,-5) AddDynUInt(u,4294967295) AddDynFloat(f,1.25) AddDynString(s,0x10)");
  const std::u16string text = u"SetFov(&i,&u,&f,&s) &i += 3; &u ++; &f += 1; &s = 2e2;";
  for (int run = 0; run < 3; ++run) processor.RunText(text);
  ASSERT_EQ(seen.size(), 12u);
  ExpectConsistent();
  EXPECT_EQ(seen[4].asInt, -2);
  EXPECT_EQ(seen[5].asUnsigned, 0u);  // wrapped round
  EXPECT_EQ(seen[8].asInt, 1);
}

// A value replaced by one of another type under the same bits reads anew.
TEST_F(ArgumentNumbersTest, ValueReplacedByAnotherTypeReadsItsOwnText) {
  processor.RunText(u"AddDynInt(v,-1)");
  const std::u16string text = u"SetFov(&v)";
  processor.RunText(text);
  DynValue* value = processor.DynValues().GetByName(u"v");
  ASSERT_NE(value, nullptr);
  value->type = DYN_UINT;
  value->uintValue = 0xFFFFFFFFu;
  processor.RunText(text);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, u"-1");
  EXPECT_EQ(seen[1].text, u"4294967295");
  ExpectConsistent();
}

}  // namespace
}  // namespace zy
