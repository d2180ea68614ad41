// Hostile scripts on the client's interpreter: texts that grow without
// bound, loops nested through macros, deep "&" nesting, wide conditions and
// sub-function calls. Each must end with its one log line, leave the
// values it did not finish intact, and leave the interpreter able to run the
// next script normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script/dyn/dyn_list.hpp"
#include "script/interpreter/script_limits.hpp"
#include "script_test_support.hpp"
#include "support/hostile_scripts.hpp"

namespace zy {
namespace {

using testing::DeepPow;
using testing::NineFold;
using testing::Repeat;
using testing::WideCondition;

struct HostileCase {
  const char* label;
  std::u16string setup;    // run first, as its own text
  std::u16string hostile;  // the script under test
  std::u16string line;     // a log line starting with this must appear, once
  const char16_t* value;   // a STRING value checked afterwards (or nullptr)
  size_t length;           // its length afterwards
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

const std::u16string kThousand = Repeat(u"a", 1000);
// Doubles s from "ab" to 1,048,576 units, the longest text there may be.
const std::u16string kLongest =
    u"AddDynString(s,ab) while(&s.Length < 1048576){ &s += &s; }";

class HostileClientScripts : public testing::ProcessorTest,
                             public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileClientScripts, EndWithOneLineAndLeaveTheInterpreterWorking) {
  const HostileCase& c = GetParam();
  processor.RunText(c.setup);
  log.Clear();
  processor.RunText(c.hostile);
  const auto lines = log.Lines();
  const auto starts = [&](const std::u16string& line) { return line.starts_with(c.line); };
  std::string all;
  for (const auto& line : lines) all += Utf16ToUtf8(LogExcerpt(line)).substr(0, 200) + "\n";
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), starts), 1) << Utf16ToUtf8(c.line) << "\n"
                                                                   << all;
  for (const auto& line : lines) EXPECT_LE(line.size(), kLogCommandUnits + 32);
  if (c.value) {
    const DynValue* value = processor.DynValues().GetByName(c.value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text.size(), c.length);
  }
  log.Clear();
  processor.RunText(u"AddDynInt(n,1) &n += 1; Log(&n)");
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"2"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileClientScripts,
    ::testing::Values(
        // Nine times longer per statement: 9,000, 81,000, 729,000, then refused
        // at the second term.
        HostileCase{"text_multiplied", u"AddDynString(s," + kThousand + u")", NineFold(4),
                    u"&s refused a text longer than the limit, length 1458000", u"s", 729000},
        HostileCase{"text_doubled_in_a_loop", kLongest, u"while(1 == 1){ &s += &s; }",
                    u"Script error:work budget spent, script chain stopped", u"s", 1048576},
        HostileCase{"text_set_from_two_longest", kLongest, u"DYNSetText(s,&s,&s)",
                    u"DYNSetText refused a text longer than the limit, length 2097152", u"s",
                    1048576},
        HostileCase{"replace_that_grows", u"AddDynString(s," + kThousand + u")",
                    u"Log(&s.Replace(a," + Repeat(u"b", 2000) + u"))",
                    u"SubFunctionProcess Replace refused a text longer than the limit", u"s",
                    1000},
        HostileCase{"encoding_that_grows", u"AddDynString(s,\"" + Repeat(u",", 300000) + u"\")",
                    u"Log(&s.SanitizeEncode)",
                    u"SubFunctionProcess SanitizeEncode refused a text longer than the limit",
                    u"s", 300000},
        HostileCase{"reads_past_the_work_budget",
                    kLongest + u" AddDynString(t,x) AddDynInt(passes,0)",
                    u"while(1 == 1){ &passes ++; &t = &s; }",
                    u"Script error:work budget spent, script chain stopped", u"t", 1048576},
        // Fifteen encoded copies of the longest text per pass.
        HostileCase{"macro_parameters_encoded", kLongest + u" DefMacro(m,Log(x))",
                    u"while(1 == 1){ RunMacro(m," + Repeat(u"&s,", 14) + u"&s) }",
                    u"Script error:work budget spent, script chain stopped", u"s", 1048576},
        HostileCase{"log_of_long_values", kLongest, u"Log(&s,&s,&s)",
                    Repeat(u"ab", 2048) + u"... (3145728 units)", u"s", 1048576},
        HostileCase{"deep_sub_function_nesting", u"AddDynFloat(a,1)", DeepPow(2000),
                    u"Sub dyn param nested too deep:", nullptr, 0},
        HostileCase{"sub_function_of_many_arguments", u"AddDynFloat(a,1)",
                    u"Log(&a.Max(" + Repeat(u"1,", 80) + u"1))", u"Max parameter Limit reached 81",
                    nullptr, 0},
        HostileCase{"condition_of_many_tokens", u"AddDynString(s,abc)", WideCondition(100),
                    u"Max parameter Limit reached 399", u"s", 3},
        HostileCase{"loops_nested_through_macros",
                    u"AddDynInt(i,0) DefMacro(inner,\"while(1 == 1){ &i ++; }\") "
                    u"DefMacro(middle,\"while(1 == 1){ RunMacro(inner) }\")",
                    u"while(1 == 1){ RunMacro(middle) }",
                    u"Script error:loop budget spent, script chain stopped", nullptr, 0},
        HostileCase{"loops_nested_through_run_cmd",
                    u"AddDynInt(i,0) AddDynString(inner,\"while(1 == 1){ &i ++; }\") "
                    u"AddDynString(middle,\"while(1 == 1){ RunCmd(&inner) }\")",
                    u"while(1 == 1){ RunCmd(&middle) }",
                    u"Script error:loop budget spent, script chain stopped", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// The work of nested runs counts against the outermost run: the loop
// passes of all levels together stay within the budget.
TEST_F(HostileClientScripts, NestedLoopsShareOneBudget) {
  processor.RunText(
      u"AddDynInt(i,0) DefMacro(inner,\"while(1 == 1){ &i ++; }\") "
      u"DefMacro(middle,\"while(1 == 1){ RunMacro(inner) }\") "
      u"while(1 == 1){ RunMacro(middle) } Log(never)");
  int32_t passes = 0;
  ASSERT_TRUE(processor.DynValues().GetInt(u"i", passes));
  EXPECT_GT(passes, 0);
  EXPECT_LE(static_cast<uint64_t>(passes), kRunLoopPassBudget);
  EXPECT_FALSE(log.Contains(u"never"));
}

// A queued text that spends its budget stops alone: the next queued text
// gets a budget of its own.
TEST_F(HostileClientScripts, EachQueuedTextHasItsOwnBudget) {
  processor.RunText(u"AddDynInt(i,0) DefMacro(inner,\"while(1 == 1){ &i ++; }\") "
                    u"DefMacro(middle,\"while(1 == 1){ RunMacro(inner) }\")");
  processor.PostCommandText(u"while(1 == 1){ RunMacro(middle) }");
  processor.PostCommandText(u"AddDynInt(j,0) while(&j < 10){ &j ++; } Log(&j)");
  processor.ProcessPendingCommands(10);
  EXPECT_EQ(log.Lines().back(), u"10");
}

TEST_F(HostileClientScripts, ListsRefuseElementsAndPropertiesPastTheirLimits) {
  DynValue& list = processor.DynValues().AddList(u"l");
  for (size_t i = 0; i + 1 < kMaxListElements; ++i) list.list->Insert(i, u"x");
  processor.RunText(u"DYNSetText(l.AddTail,last) DYNSetText(l.AddTail,one too many)");
  EXPECT_EQ(list.list->Count(), kMaxListElements);
  EXPECT_TRUE(
      log.AnyStartsWith(u"SubFunctionProcessSet DYN_TEXTLIST AddTail refused, the list is full"));

  // Encoding makes each comma four units long.
  processor.RunText(u"AddDynString(s,\"" + Repeat(u",", 300000) + u"\") "
                    u"Log(&l.AddPropertyEnc(p,&s))");
  EXPECT_TRUE(log.Contains(u"SubFunctionProcess DYN_TEXTLIST AddPropertyEnc refused a text "
                           u"longer than the limit, length 1200000"));
  EXPECT_TRUE(log.Contains(u"FAIL"));
  EXPECT_EQ(list.list->At(0)->FindProperty(u"p"), nullptr);
}

}  // namespace
}  // namespace zy
