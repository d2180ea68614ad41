// Control statements: conditions, if with its skipping rules, while with the
// pass limit and braces, switch with its label scan, break and return, and
// loop state kept per text run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script_test_support.hpp"
#include "support/case_label.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

struct FlowCase {
  const char* label;
  std::u16string text;
  Lines expected;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.label; }

// Values every case can use: x = 5, s = "abc", k = 2, i = 0, macro m = "hello".
class FlowTable : public testing::ProcessorTest, public ::testing::WithParamInterface<FlowCase> {
 protected:
  void SetUp() override {
    processor.DynValues().AddInt(u"x", 5);
    processor.DynValues().AddString(u"s", u"abc");
    processor.DynValues().AddInt(u"k", 2);
    processor.DynValues().AddInt(u"i", 0);
    processor.Macros().Define(u"m", u"hello");
  }
};

TEST_P(FlowTable, LogsExpectedLines) {
  processor.RunText(GetParam().text);
  EXPECT_EQ(log.Lines(), GetParam().expected);
}


INSTANTIATE_TEST_SUITE_P(
    Conditions, FlowTable,
    ::testing::Values(
        FlowCase{"equal_runs_block", u"if(&x == 5){Log(a)} Log(b)", {u"a", u"b"}},
        FlowCase{"unequal_skips_block", u"if(&x == 4){Log(a)} Log(b)", {u"b"}},
        FlowCase{"and_both_true", u"if(&x > 3 && &x < 10) Log(a)", {u"a"}},
        FlowCase{"and_second_false", u"if(&x > 3 && &x < 5) Log(a)", {}},
        FlowCase{"or_second_true", u"if(&x < 3 || &x >= 5) Log(a)", {u"a"}},
        // No precedence: a false triple before "&&" ends the evaluation,
        // although (F && T) || T would be true.
        FlowCase{"strictly_left_to_right", u"if(1 == 2 && 1 == 1 || 2 == 2) Log(a)", {}},
        FlowCase{"or_after_true_ends_true", u"if(1 == 1 || 1 == 2 && 1 == 2) Log(a)", {u"a"}},
        FlowCase{"single_token_is_true", u"if(&x) Log(a)", {u"a"}},
        FlowCase{"two_tokens_are_true", u"if(0 ==) Log(a)", {u"a"}},
        FlowCase{"trailing_connector_keeps_result", u"if(1 == 2 ||) Log(a) Log(b)", {u"b"}},
        FlowCase{"text_compare_is_case_sensitive", u"if(&s == ABC) Log(a) Log(b)", {u"b"}},
        FlowCase{"not_equal", u"if(&s != ABC) Log(a)", {u"a"}},
        // Ordering compares numbers: as text "10" < "9".
        FlowCase{"ordering_is_numeric", u"if(10 > 9) Log(a)", {u"a"}},
        FlowCase{"ordering_equal_floats", u"if(2.5 <= 2.50) Log(a)", {u"a"}},
        FlowCase{"ordering_non_number_is_zero", u"if(abc < 1) Log(a)", {u"a"}},
        FlowCase{"macro_token", u"if(*m == hello) Log(a)", {u"a"}},
        FlowCase{"nested_parentheses_keep_spaces", u"if((a b) == (a b)) Log(a)", {u"a"}},
        FlowCase{"missing_value_is_empty",
                 u"if(&nothing == 1) Log(a)",
                 {u"Could not find global value:&nothing"}},
        FlowCase{"unknown_operator_keeps_result",
                 u"if(1 =! 2) Log(a)",
                 {u"Unknown compare parameter:1=!2", u"a"}},
        FlowCase{"unknown_operator_after_false_triple",
                 u"if(1 == 2 || 1 => 1) Log(a) Log(b)",
                 {u"Unknown compare parameter:1=>1", u"b"}}),
    testing::kCaseLabel);

INSTANTIATE_TEST_SUITE_P(
    IfSkipping, FlowTable,
    ::testing::Values(
        FlowCase{"skips_one_command", u"if(1 == 2) Log(a) Log(b)", {u"b"}},
        FlowCase{"skips_nested_parentheses", u"if(1 == 2) Log(f(g(1))) Log(b)", {u"b"}},
        FlowCase{"skips_semicolon_after_command", u"if(1 == 2) Log(a); Log(b)", {u"b"}},
        FlowCase{"skips_arithmetic_statement", u"if(1 == 2) &x ++; Log(&x)", {u"5"}},
        FlowCase{"skips_return", u"if(1 == 2) return; Log(b)", {u"b"}},
        FlowCase{"true_runs_return", u"if(1 == 1) return; Log(b)", {}},
        FlowCase{"skips_block_with_inner_braces",
                 u"if(1 == 2){ Log(a) { Log(b) } Log(c) } Log(d)",
                 {u"d"}},
        FlowCase{"blanks_before_block", u"if(1 == 2) \t\n { Log(a) } Log(b)", {u"b"}},
        FlowCase{"missing_close_brace",
                 u"if(&x == 4){ Log(a) Log(b)",
                 {u"If Missing } param after ConditionEval:5==4"}},
        // A ";" inside the skipped list also counts down, so the skip ends
        // there and the rest of the list is read as a statement.
        FlowCase{"semicolon_in_list_ends_skip",
                 u"if(1 == 2) Log(a;b) Log(c) Log(d)",
                 {u"ProcessPendingCommands-cannot find function in this range!!::b) Log", u"d"}}),
    testing::kCaseLabel);

INSTANTIATE_TEST_SUITE_P(
    Loops, FlowTable,
    ::testing::Values(
        FlowCase{"counts_to_three",
                 u"while(&i < 3){ Log(&i) &i ++; } Log(done)",
                 {u"0", u"1", u"2", u"done"}},
        FlowCase{"false_at_once_skips_block", u"while(&i > 0){ Log(a) { Log(b) } } Log(c)", {u"c"}},
        FlowCase{"if_block_inside_body",
                 u"while(&i < 3){ &i ++; if(&i == 2){ Log(two) } Log(&i) } Log(end)",
                 {u"1", u"two", u"2", u"3", u"end"}},
        FlowCase{"bare_block_inside_body",
                 u"while(&i < 2){ { Log(in) } &i ++; } Log(end)",
                 {u"in", u"in", u"end"}},
        FlowCase{"false_if_block_inside_body",
                 u"while(&i < 2){ &i ++; if(&i == 9){ Log(no) } Log(&i) } Log(end)",
                 {u"1", u"2", u"end"}},
        FlowCase{"missing_close_brace",
                 u"while(&i > 0){ Log(a)",
                 {u"Missing } param after ConditionEval:0>0"}},
        FlowCase{
            "break_leaves_loop", u"while(1 == 1){ Log(a) break; Log(b) } Log(c)", {u"a", u"c"}},
        // break leaves the if block only; the loop's own "}" then closes the
        // if's block depth, so the loop does not restart either.
        FlowCase{"break_inside_if_leaves_only_that_block",
                 u"while(&i < 5){ &i ++; if(&i == 2){ break; Log(no) } Log(&i) } Log(end)",
                 {u"1", u"2", u"end"}},
        // One restart position: the inner loop replaces it, so the outer
        // loop does not run again.
        FlowCase{"inner_loop_replaces_outer",
                 u"while(&i < 5){ &i ++; while(&k < 4){ &k ++; } Log(&i) } Log(&k)",
                 {u"1", u"4"}}),
    testing::kCaseLabel);

INSTANTIATE_TEST_SUITE_P(
    Switches, FlowTable,
    ::testing::Values(
        FlowCase{
            "first_label", u"switch(1){1: Log(a) break; 2: Log(b) break;} Log(c)", {u"a", u"c"}},
        FlowCase{
            "second_label", u"switch(&k){1: Log(a) break; 2: Log(b) break;} Log(c)", {u"b", u"c"}},
        FlowCase{"no_label", u"switch(3){1: Log(a) break; 2: Log(b) break;} Log(c)", {u"c"}},
        // Without break the next label starts the next statement's name.
        FlowCase{
            "falls_into_next_label",
            u"switch(1){1: Log(a) 2: Log(b) break;} Log(c)",
            {u"a", u"ProcessPendingCommands-cannot find function in this range!!::2: Log", u"c"}},
        FlowCase{"label_after_other_text_not_matched",
                 u"switch(1){ x1: Log(no) break; 11: Log(no) break; 1: Log(yes) break; } Log(c)",
                 {u"yes", u"c"}},
        FlowCase{"label_in_inner_block_not_matched",
                 u"switch(1){ if(1 == 2){ 1: Log(no) } 1: Log(yes) break; } Log(c)",
                 {u"yes", u"c"}},
        FlowCase{"value_from_macro", u"switch(*m){hello: Log(a) break;} Log(c)", {u"a", u"c"}},
        FlowCase{
            "only_first_token_is_evaluated", u"switch(&s &nothing){abc: Log(a) break;}", {u"a"}},
        // A rest shorter than the label ends the scan where it stands.
        FlowCase{"label_longer_than_rest", u"switch(longlabel){Log(a)} Log(b)", {u"b"}}),
    testing::kCaseLabel);

class ControlFlowTest : public testing::ProcessorTest {};

TEST_F(ControlFlowTest, EndlessLoopStopsAfterFiveHundredPasses) {
  processor.DynValues().AddInt(u"n", 0);
  const std::u16string text = u"while(1 == 1){ &n ++; } Log(after)";
  processor.RunText(text);
  int32_t n = 0;
  ASSERT_TRUE(processor.DynValues().GetInt(u"n", n));
  EXPECT_EQ(n, 500);
  EXPECT_EQ(log.Lines(),
            (Lines{u"Script error:Infinite loop detected, max loop per case hit::1 1 " + text,
                   u"after"}));
}

TEST_F(ControlFlowTest, LoopLimitAppliesAgainToALaterLoop) {
  processor.RunText(u"while(1 == 1){ } while(2 == 2){ } Log(end)");
  const Lines lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind(u"Script error:Infinite loop detected, max loop per case hit::1 1 ", 0),
            0u);
  EXPECT_EQ(lines[1].rfind(u"Script error:Infinite loop detected, max loop per case hit::2 2 ", 0),
            0u);
  EXPECT_EQ(lines[2], u"end");
}

// A macro's return ends the macro's own run; it must not reset the loop
// counter of the text that called it, or the loop would never stop.
TEST_F(ControlFlowTest, NestedReturnDoesNotResetTheOuterLoop) {
  int passes = 0;
  processor.RegisterHandler(u"SetFov", [&passes](const CommandCall& call) {
    // Should the loop not stop, end the run instead of hanging the test.
    if (++passes > 2 * ZyInterpreter::kLoopLimit) call.Processor().StartUnwinding();
  });
  processor.Macros().Define(u"m", u"SetFov(1) return; Log(never)");
  processor.RunText(u"while(1 == 1){ RunMacro(m) } Log(after)");
  EXPECT_EQ(passes, ZyInterpreter::kLoopLimit);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines().back(), u"after");
}

// A text that ends inside a loop body leaves nothing behind: a "}" in the
// next text is a plain separator.
TEST_F(ControlFlowTest, TextEndingInsideLoopLeavesNoRestartBehind) {
  processor.RunText(u"while(1 == 1){ Log(a)");
  processor.RunText(u"Log(b) } Log(c)");
  EXPECT_EQ(log.Lines(), (Lines{u"a", u"b", u"c"}));
}

// The loop state of an outer run survives a nested run that has loops of
// its own.
TEST_F(ControlFlowTest, NestedLoopDoesNotDisturbTheOuterLoop) {
  processor.DynValues().AddInt(u"i", 0);
  processor.DynValues().AddInt(u"j", 0);
  processor.Macros().Define(u"inner", u"&j = 0; while(&j < 2){ &j ++; } Log(inner)");
  processor.RunText(u"while(&i < 3){ &i ++; RunMacro(inner) } Log(&i)");
  EXPECT_EQ(log.Lines(), (Lines{u"inner", u"inner", u"inner", u"3"}));
}

// Reading statements straight from the interpreter: a "}" of another text
// never jumps to a restart position that belongs to the first.
TEST_F(ControlFlowTest, RestartPositionOnlyAppliesToItsOwnText) {
  ZyInterpreter interpreter;
  const std::u16string first = u"Log(x) Log(x) while(1 == 1){ Log(a)";
  size_t cursor = 0;
  while (cursor < first.size()) interpreter.FillFunctionData(first, cursor);
  ASSERT_TRUE(interpreter.Loop().Running());
  const std::u16string second = u"Log(y) Log(y) Log(y) } Log(c)";
  cursor = 0;
  std::vector<std::u16string> names;
  for (int guard = 0; cursor < second.size() && guard < 10; ++guard) {
    if (interpreter.FillFunctionData(second, cursor)) names.push_back(interpreter.Arg(0));
  }
  EXPECT_EQ(names, (Lines{u"y", u"y", u"y", u"c"}));
}

TEST_F(ControlFlowTest, ReturnEndsOnlyTheCurrentText) {
  processor.Macros().Define(u"m", u"Log(in) return; Log(never)");
  processor.RunText(u"RunMacro(m) Log(after)");
  EXPECT_EQ(log.Lines(), (Lines{u"in", u"after"}));
}

TEST_F(ControlFlowTest, ReservedKeywordsHaveNoEffect) {
  processor.RunText(u"else(Log(a)) ifelse; Log(b)");
  EXPECT_EQ(log.Lines(), Lines{u"b"});
}

TEST_F(ControlFlowTest, SwitchInsideLoopBodyBreaksOutOfTheSwitch) {
  processor.DynValues().AddInt(u"i", 0);
  processor.RunText(
      u"while(&i < 3){ &i ++; if(&i == 2){ switch(&i){1: Log(one) break; 2: Log(two) break;} } "
      u"Log(&i) } Log(end)");
  EXPECT_EQ(log.Lines(), (Lines{u"1", u"two", u"2", u"3", u"end"}));
}

// `break` resets the loop counter, so a loop that breaks out of an inner
// switch on every pass never reaches the loop limit; the run's own pass
// budget still ends it instead of hanging the engine.
TEST_F(ControlFlowTest, LoopThatBreaksEveryPassStillEnds) {
  processor.DynValues().AddInt(u"k", 1);
  processor.RunText(u"while(1 == 1){ switch(&k){1: break;} } Log(after)");
  const auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), u"after");
  EXPECT_TRUE(lines.front().starts_with(u"Script error:Infinite loop detected, max loop per case hit:"));
}

}  // namespace
}  // namespace zy
