// Macro commands: defining and running macros at once or delayed on the
// game or real clock, parameters in ZY_PASS values, front insertion of
// RunMacroNow, IfElseValueInRange, and the cap on runaway self-running.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script_test_support.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

class MacroTest : public testing::ProcessorTest {
 protected:
  std::u16string Pass(int n) {
    std::u16string text;
    processor.DynValues().GetValue(u"ZY_PASS" + FormatInt(n), text);
    return text;
  }
  void Process() { processor.ProcessPendingCommands(ZyCommandProcessor::kTickCommandLimit); }
};

TEST_F(MacroTest, RunMacroRunsAtOnceBeforeTheNextStatement) {
  processor.RunText(u"DefMacro(m, Log(one) Log(two)) Log(before) RunMacro(m) Log(after)");
  EXPECT_EQ(log.Lines(), (Lines{u"before", u"one", u"two", u"after"}));
  EXPECT_EQ(processor.Pending().Size(), 0u);
}

TEST_F(MacroTest, RedefiningReplacesTheText) {
  processor.RunText(u"DefMacro(m, Log(old)) DefMacro(m, Log(new)) RunMacro(m)");
  EXPECT_EQ(log.Lines(), Lines{u"new"});
}

TEST_F(MacroTest, ParametersAreStoredEncoded) {
  processor.RunText(
      u"DefMacro(m, Log(&ZY_PASS1,|,&ZY_PASS2)) "
      u"RunMacro(m, 0, a(b), \"x,y@z&'\")");
  EXPECT_EQ(Pass(1), u"a[LB]b[RB]");
  EXPECT_EQ(Pass(2), u"x[CM]y[AT]z[AM][QT]");
  EXPECT_EQ(log.Lines(), Lines{u"a[LB]b[RB]|x[CM]y[AT]z[AM][QT]"});
}

TEST_F(MacroTest, ParametersBeyondFifteenAreIgnored) {
  std::u16string text = u"RunCmd(Log(ran),0";
  for (int i = 1; i <= 16; ++i) text += u",p" + FormatInt(i);
  processor.RunText(text + u")");
  EXPECT_EQ(Pass(1), u"p1");
  EXPECT_EQ(Pass(15), u"p15");
  EXPECT_EQ(log.Lines(), Lines{u"ran"});
}

// Only a call of exactly two arguments carries a delay; with parameters the
// text runs at once.
TEST_F(MacroTest, DelayOnlyWithExactlyTwoArguments) {
  processor.RunText(u"DefMacro(m, Log(ran)) RunMacro(m, 100, p)");
  EXPECT_EQ(log.Lines(), Lines{u"ran"});
  EXPECT_EQ(Pass(1), u"p");
}

TEST_F(MacroTest, PositiveDelayWaitsOnTheGameClock) {
  processor.RunText(u"DefMacro(m, Log(late)) RunMacro(m, 100) RunCmd(Log(cmd), 50)");
  EXPECT_EQ(processor.Pending().Size(), 2u);
  Process();            // first examination takes the start times
  clocks.real += 1000;  // the real clock does not count
  Process();
  EXPECT_EQ(log.Lines(), Lines{});
  clocks.game += 101;
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"late", u"cmd"}));
}

TEST_F(MacroTest, NegativeDelayWaitsOnTheRealClock) {
  processor.RunText(u"DefMacro(m, Log(late)) RunMacro(m, -100) RunCmd(Log(cmd), -100)");
  Process();
  clocks.game += 1000;
  Process();
  EXPECT_EQ(log.Lines(), Lines{});
  clocks.real += 101;
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"late", u"cmd"}));
}

TEST_F(MacroTest, RunMacroNowQueuesDelayedTextsAtTheFront) {
  processor.RunText(u"RunCmd(Log(back), 10) RunMacroNow(Log(front), 10)");
  Process();
  clocks.Advance(11);
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"front", u"back"}));
}

TEST_F(MacroTest, RunMacroNowNamesAMacroWithAt) {
  processor.RunText(
      u"DefMacro(m, Log(&ZY_PASS1)) RunMacroNow(@m, 0, p) RunMacroNow(@absent) "
      u"RunMacroNow(Log(text))");
  EXPECT_EQ(log.Lines(), (Lines{u"p", u"text"}));
  EXPECT_EQ(processor.Pending().Size(), 0u);
}

TEST_F(MacroTest, RunMacroNowNegativeDelayIsNeverReached) {
  processor.RunText(u"RunMacroNow(Log(never), -5)");
  Process();
  clocks.Advance(3600 * 1000);
  Process();
  EXPECT_EQ(log.Lines(), Lines{});
  EXPECT_EQ(processor.Pending().Size(), 1u);
}

struct RefusalCase {
  const char* label;
  std::u16string text;
  Lines expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class MacroRefusals : public testing::ProcessorTest,
                      public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MacroRefusals, LogAndGoOn) {
  processor.RunText(GetParam().text + u" Log(next)");
  Lines expected = GetParam().expected;
  expected.push_back(u"next");
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_EQ(processor.Pending().Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MacroRefusals,
    ::testing::Values(
        RefusalCase{"defmacro_count",
                    u"DefMacro(m)",
                    {u"ProcessPendingCommands-CMD_DefMacro incorrect parameter count: 1"}},
        RefusalCase{"runmacro_empty_name",
                    u"RunMacro()",
                    {u"ProcessPendingCommands-CMD_RunMacro param zero in length"}},
        RefusalCase{"runmacro_unknown",
                    u"RunMacro(nope, 5)",
                    {u"ProcessPendingCommands-CMD_RunMacro cannot find macro::nope"}},
        RefusalCase{"runcmd_empty_text",
                    u"RunCmd(,5)",
                    {u"ProcessPendingCommands-CMD_RunCmd param zero in length"}},
        RefusalCase{"runmacronow_empty_text",
                    u"RunMacroNow()",
                    {u"ProcessPendingCommands-CMD_RunMacroNow param zero in length"}},
        RefusalCase{
            "ifelse_count",
            u"IfElseValueInRange(1,0,2,Log(a))",
            {u"ProcessPendingCommands-CMD_IfElseValueInRange incorrect parameter count: 4"}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.label; });

struct RangeCase {
  int value;
  const char16_t* expected;  // the branch that runs, or empty
};

class IfElseValueInRange : public testing::ProcessorTest,
                           public ::testing::WithParamInterface<RangeCase> {};

// The chosen text is queued, not run at once.
TEST_P(IfElseValueInRange, PostsTheChosenText) {
  processor.RunText(u"IfElseValueInRange(" + FormatInt(GetParam().value) +
                    u", 2, 4, Log(in), Log(out))");
  EXPECT_EQ(log.Lines(), Lines{});
  processor.ProcessPendingCommands(10);
  EXPECT_EQ(log.Lines(), Lines{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(Bounds, IfElseValueInRange,
                         ::testing::Values(RangeCase{1, u"out"}, RangeCase{2, u"in"},
                                           RangeCase{4, u"in"}, RangeCase{5, u"out"},
                                           RangeCase{-3, u"out"}));

TEST_F(MacroTest, IfElseValueInRangeWithEmptyBranchPostsNothing) {
  processor.RunText(u"IfElseValueInRange(9, 2, 4, Log(in),)");
  EXPECT_EQ(processor.Pending().Size(), 0u);
}

// A macro that runs itself is stopped at the nesting limit with one log line,
// and the whole chain of runs stops there.
TEST_F(MacroTest, SelfRunningMacroIsStoppedAtTheNestingLimit) {
  processor.RunText(u"DefMacro(m, Log(x) RunMacro(m) Log(unwound))");
  processor.RunText(u"RunMacro(m) Log(rest)");
  const Lines lines = log.Lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(ZyInterpreter::kMaxRunDepth));
  for (size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], u"x") << i;
  EXPECT_EQ(lines.back(),
            u"RunText nesting limit reached, script chain stopped:Log(x) RunMacro(m) Log(unwound)");
  EXPECT_EQ(processor.RunDepth(), 0);

  log.Clear();
  processor.RunText(u"Log(later texts run again)");
  EXPECT_EQ(log.Lines(), Lines{u"later texts run again"});
}

// Two self-runs per pass would double the work at every level; the chain
// stops as a whole at the first refusal instead.
TEST_F(MacroTest, BranchingSelfRunStopsAtOnce) {
  processor.RunText(u"DefMacro(m, RunMacro(m) RunMacro(m) Log(x))");
  processor.RunText(u"RunMacro(m)");
  EXPECT_EQ(log.Lines().size(), 1u);
}

// Run from the queue, a runaway chain stops with its own queued text; the
// texts queued after it still run.
TEST_F(MacroTest, RunawayChainStopsOnlyItsQueuedText) {
  processor.RunText(u"DefMacro(m, RunMacro(m))");
  processor.PostCommandText(u"RunMacro(m) Log(same text)");
  processor.PostCommandText(u"Log(next text)");
  Process();
  const Lines lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], u"RunText nesting limit reached, script chain stopped:RunMacro(m)");
  EXPECT_EQ(lines[1], u"next text");
}

// A script file that runs itself twice per pass: each chain stops as a
// whole at the limit, so the work stays small and the caller goes on.
TEST_F(MacroTest, SelfRunningScriptIsStopped) {
  int reads = 0;
  processor.SetScriptFileReader([&reads](std::u16string_view) -> std::optional<Lines> {
    ++reads;
    return Lines{u"RunStartupScript(s.scp)", u"RunStartupScript(s.scp)"};
  });
  processor.RunText(u"RunStartupScript(s.scp) Log(after)");
  EXPECT_LT(reads, 4 * ZyInterpreter::kMaxRunDepth);
  EXPECT_TRUE(
      log.Contains(u"RunText nesting limit reached, script chain stopped:"
                   u"RunStartupScript(s.scp)"));
  EXPECT_EQ(log.Lines().back(), u"after");
}

TEST_F(MacroTest, MacroArgumentIsExpanded) {
  processor.RunText(u"DefMacro(greeting, hello) Log(*greeting, \" \", *greeting)");
  EXPECT_EQ(log.Lines(), Lines{u"hello hello"});
}

}  // namespace
}  // namespace zy
