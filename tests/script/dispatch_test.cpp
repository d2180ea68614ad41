// Dispatch of read statements to their handlers: unknown names, handler
// failures, the binary payload by handler group, nested texts, the count
// tests of handlers, and the core commands Log and SetUseApostropheState.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/text.hpp"
#include "script_test_support.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;
using testing::RecordedCall;

class DispatchTest : public testing::ProcessorTest {};

// "Foo" and "Log " are both unknown names: the blank before the parenthesis in "Log (b)" becomes
// part of the name, so that statement is logged and skipped and b is never written. Neither
// failure stops the statements that follow.
TEST_F(DispatchTest, UnknownNameIsLoggedAndTheTextGoesOn) {
  processor.RunText(u"Foo(1) Log(a) Log (b) Log(c)");
  EXPECT_EQ(log.Lines(), (Lines{u"ProcessPendingCommands-cannot find function in this range!!::Foo",
                                u"a",
                                u"ProcessPendingCommands-cannot find function in this range!!::Log ",
                                u"c"}));
}

TEST_F(DispatchTest, HandlerFailureDoesNotStopTheText) {
  // RequireArgs(3) accepts three or more arguments. With one argument it logs "SetFov incorrect
  // parameter count: 1" and returns false, so the handler returns early. Both the 3- and
  // 4-argument calls pass.
  processor.RegisterHandler(u"SetFov", [](const CommandCall& call) {
    if (!call.RequireArgs(3)) return;
    LogLine(u"fov set");
  });
  processor.RunText(u"SetFov(1) Log(a) SetFov(1,2,3) SetFov(1,2,3,4)");
  EXPECT_EQ(log.Lines(),
            (Lines{u"SetFov incorrect parameter count: 1", u"a", u"fov set", u"fov set"}));
}

TEST_F(DispatchTest, OlderCountMessageForm) {
  // RequireArgsOld uses the "ProcessPendingCommands-CMD_" message form. In DefMacro(m,Log(a)) the
  // nested Log(a) stays one unrun argument, so a count of 2 passes and no "a" is logged.
  processor.RegisterHandler(u"DefMacro", [](const CommandCall& call) {
    if (!call.RequireArgsOld(2)) return;
    LogLine(u"defined");
  });
  processor.RunText(u"DefMacro(m) DefMacro(m,Log(a))");
  EXPECT_EQ(log.Lines(),
            (Lines{u"ProcessPendingCommands-CMD_DefMacro incorrect parameter count: 1", u"defined"}));
}

TEST_F(DispatchTest, HandlerSeesNameArgumentsAndIdentifier) {
  Record(u"AddDynInt");
  processor.RunText(u"AddDynInt(n, 5)");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, u"AddDynInt");
  EXPECT_EQ(calls[0].args, (Lines{u"n", u"5"}));
  // 156 is the identifier the command map gives AddDynInt. It falls in 100..199, so the processor
  // reports group 1 for the statement.
  EXPECT_EQ(calls[0].id, 156);
  EXPECT_EQ(processor.CurrentGroup(), 1);
}

// Groups 1 (100..199) and 3 (300..399) receive the payload; the others
// never do.
TEST_F(DispatchTest, PayloadReachesOnlyGroupsOneAndThree) {
  // The payload holds a zero byte and 255, so the check covers the whole buffer and not just the
  // text up to the first zero.
  const std::vector<uint8_t> payload = {1, 2, 0, 255};
  // These are the edges of each hundred range, plus 1 and 532. Every one must have a name in the
  // command map, or the ASSERT stops the test.
  const int ids[] = {1, 99, 100, 199, 200, 299, 300, 399, 400, 532};
  for (int id : ids) {
    const std::u16string name = processor.CommandMap().LookupName(id);
    ASSERT_FALSE(name.empty()) << id;
    Record(name);
    // Calls are cleared on each pass so that calls[0] belongs to this identifier.
    calls.clear();
    processor.RunText(name + u"(x)", payload);
    ASSERT_EQ(calls.size(), 1u) << id;
    EXPECT_EQ(calls[0].id, id);
    // For example, 199 gets the payload and 200 gets an empty vector.
    const bool takes_payload = (id >= 100 && id <= 199) || (id >= 300 && id <= 399);
    EXPECT_EQ(calls[0].payload, takes_payload ? payload : std::vector<uint8_t>{}) << id;
  }
}

TEST_F(DispatchTest, QueuedPayloadIsACopyHandedToEveryStatement) {
  Record(u"UISetToolTip");
  std::vector<uint8_t> payload = {7, 8, 9};
  processor.PostCommandText(u"UISetToolTip(a) UISetToolTip(b)", {.payload = payload});
  payload[0] = 0;  // the queue holds its own copy
  // Posting alone runs nothing. Both statements run only here, and each receives the same three
  // bytes.
  processor.ProcessPendingCommands(10);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].payload, (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(calls[1].payload, (std::vector<uint8_t>{7, 8, 9}));
}

TEST_F(DispatchTest, ImmediateTextRunsWithoutPayload) {
  Record(u"UISetToolTip");
  const std::vector<uint8_t> payload = {7};
  processor.PostCommandText(u"UISetToolTip(a)", {.immediate = true, .payload = payload});
  // An immediate post runs before PostCommandText returns, without calling ProcessPendingCommands,
  // and the statement sees no payload.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].payload.empty());
}

// A handler that runs text of its own (a macro, a script) still sees its own
// arguments afterwards, and the statement after it is read normally.
TEST_F(DispatchTest, NestedTextLeavesTheHandlersArgumentsIntact) {
  Record(u"SetFov");
  std::vector<std::u16string> after_nested;
  processor.RegisterHandler(u"CreateEntity", [&](const CommandCall& call) {
    // The inner text runs first. The handler's arguments are read only afterwards, to show that
    // the inner SetFov(n1,n2,n3) did not overwrite them.
    call.Processor().RunText(u"SetFov(n1,n2,n3) Log(inner)");
    after_nested.assign(call.Args().begin(), call.Args().end());
    LogLine(call.Name());
  });
  processor.RunText(u"CreateEntity(a,b) Log(after)");
  EXPECT_EQ(after_nested, (Lines{u"a", u"b"}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (Lines{u"n1", u"n2", u"n3"}));
  // In this order, the nested text finishes completely, the handler then continues, and "after"
  // runs last.
  EXPECT_EQ(log.Lines(), (Lines{u"inner", u"CreateEntity", u"after"}));
}

TEST_F(DispatchTest, RunFirstCommandRunsOnlyTheFirstStatement) {
  processor.RunFirstCommand(u"Log(a) Log(b)");
  EXPECT_EQ(log.Lines(), Lines{u"a"});
}

// One Log case: the label names the generated test and is all that PrintTo shows, in place of the
// UTF-16 text.
struct LogCase {
  const char* label;
  std::u16string text;
  Lines expected;
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.label; }

class LogCommand : public testing::ProcessorTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(LogCommand, WritesJoinedArguments) {
  processor.RunText(GetParam().text);
  EXPECT_EQ(log.Lines(), GetParam().expected);
}

// Leading blanks of each argument are dropped and trailing ones kept, so "Log( a , b )" gives "a b
// ". When every part is empty, no line is written at all. A missing &value logs its lookup failure
// and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, LogCommand,
    ::testing::Values(
        LogCase{"joins_without_separator", u"Log(a,b,c)", {u"abc"}},
        LogCase{"empty_list_writes_nothing", u"Log()", {}},
        LogCase{"empty_parts_write_nothing", u"Log(,,\"\")", {}},
        LogCase{"keeps_trailing_blanks", u"Log( a , b )", {u"a b "}},
        LogCase{"quoted_comma", u"Log(\"x,y\",z)", {u"x,yz"}},
        LogCase{"missing_value_part_is_empty", u"Log(&missing,x)",
                {u"Could not find global value:&missing", u"x"}}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return info.param.label; });

TEST_F(DispatchTest, SetUseApostropheStateAppliesToLaterStatements) {
  // While the state is on, the quoted apostrophe is written as is. After false switches it off,
  // the same text comes out with a double quote, which gives the second expected line.
  processor.RunText(u"SetUseApostropheState(1) Log(\"it's\")");
  EXPECT_TRUE(processor.UseApostrophe());
  processor.RunText(u"SetUseApostropheState(false) Log(\"it's\")");
  EXPECT_FALSE(processor.UseApostrophe());
  EXPECT_EQ(log.Lines(), (Lines{u"it's", u"it\"s"}));
}

}  // namespace
}  // namespace zy

namespace zy {
namespace {

// Statements are read only on the thread that owns the processor: an
// immediate post from another thread waits in the queue for that thread.
TEST(ImmediatePostTest, OtherThreadsQueueInsteadOfRunning) {
  ManualCommandClocks clocks;
  // The processor is built here rather than taken from the fixture. The worker's immediate post
  // only queues the statement, which then runs on this thread through ProcessPendingCommands.
  ZyCommandProcessor processor(clocks);
  int runs = 0;
  processor.RegisterHandler(u"SetFov", [&runs](const CommandCall&) { ++runs; });
  std::thread worker([&] { processor.PostCommandText(u"SetFov(1)", {.immediate = true}); });
  worker.join();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(processor.Pending().Size(), 1u);
  processor.ProcessPendingCommands(10);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace zy
