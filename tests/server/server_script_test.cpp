// Server scripts: the statement budget of untrusted runs, trusted-only
// commands, macros and RunCmd with the trust and budget they run under,
// nesting, and the commands that send to clients.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/text.hpp"
#include "server/server_fixture.hpp"
#include "server/server_script_context.hpp"

namespace zy {
namespace {

using testing::ServerFixture;
using testing::ServerScript;
using testing::UdpSink;

// Each test starts with one session, "alice1", on a loopback sink at alice's port, plus a script
// context over the fixture's server and clock. The two `false` and `true` arguments of
// ProcessScript below choose an untrusted (client) run or a trusted (server) run.
class ServerScriptTest : public ServerFixture {
 protected:
  void SetUp() override {
    // The base SetUp runs first so that the server exists before the session is made.
    ServerFixture::SetUp();
    uid = server.CreateSession(u"alice1", UdpSink::Loopback(alice.Port()), false);
    // Clearing the log after the session is made keeps any lines from making it out of the tests'
    // exact line comparisons.
    log.Clear();
  }
  // Builds `count` statements that each log one line, so the number of log lines equals the number
  // of statements that ran; for example, Logs(3) gives "Log(1) Log(2) Log(3) ".
  static std::u16string Logs(int count) {
    std::u16string text;
    for (int i = 1; i <= count; ++i) text += u"Log(" + FormatInt(i) + u") ";
    return text;
  }
  // The scripts queued for the session, reliable ones first.
  std::vector<std::vector<uint8_t>> Queued() {
    // The guaranteed outbox is read before the non-guaranteed one, so comparing against a vector
    // of ServerScript(...) bytes also checks which box and what order.
    std::vector<std::vector<uint8_t>> all;
    // Assumes the session made in SetUp still exists; the pointer is used without a check.
    auto session = server.FindSession(uid);
    for (ZyMessageList* list : {&session->guarenteedOutBox, &session->nonGuarenteedOutBox}) {
      for (const auto& message : list->Messages()) all.push_back(message.bytes);
    }
    return all;
  }
  // Built with the fixture, before SetUp runs, so it is made before the session exists.
  ZyServerScriptContext context{server, clock};
  uint32_t uid = 0;
};

// statements is the number of Log statements, and tail is text appended after them. expectedRun is
// how many statements ran, counted by their log lines. overBudget says whether the budget message
// is logged as well.
struct BudgetCase {
  int statements;
  const char16_t* tail;
  int expectedRun;
  bool overBudget;
};

class ServerScriptBudget : public ServerScriptTest,
                           public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(ServerScriptBudget, UntrustedRunReadsAtMostElevenStatements) {
  const std::u16string text = Logs(GetParam().statements) + GetParam().tail;
  context.ProcessScript(uid, text, false);
  // When over budget, the one Error 999 line is taken off the count. With 12 statements, 11 Log
  // lines plus the error make 12 lines, which counts as 11 run.
  const int run = static_cast<int>(log.Lines().size()) - (GetParam().overBudget ? 1 : 0);
  EXPECT_EQ(run, GetParam().expectedRun);
  // The budget message names the session's username and quotes the whole script text.
  const std::u16string message =
      u"Error 999, max script line count from client reached, username:alice1 :" + text;
  EXPECT_EQ(log.Contains(message), GetParam().overBudget);
}

// 12 statements stop after 11, and 11 fit exactly. Trailing whitespace is not a statement. In the
// last case, 10 Logs plus Nope's not-found line make 11, so Log(x) is the twelfth statement and is
// refused.
INSTANTIATE_TEST_SUITE_P(Table, ServerScriptBudget,
                         ::testing::Values(BudgetCase{12, u"", 11, true},
                                           BudgetCase{11, u"", 11, false},
                                           BudgetCase{11, u"\n \t", 11, false},
                                           // an unknown command counts (and logs) too
                                           BudgetCase{10, u"Nope(1) Log(x)", 11, true}));

// A trusted run reads all 30 statements with no budget message.
TEST_F(ServerScriptTest, TrustedRunHasNoBudget) {
  context.ProcessScript(uid, Logs(30), true);
  EXPECT_EQ(log.Lines().size(), 30u);
}

// The server's AddDyn commands make the same values as the client's, with
// the server's own count messages.
TEST_F(ServerScriptTest, AddDynCommandsMakeValuesAndSayTheirCounts) {
  // The last four commands pass only a name, so each gives a parameter count error. Their texts
  // differ from command to command (a CMD_ prefix, a leading space), and the comparison below pins
  // each one exactly.
  context.ProcessScript(uid,
                        u"AddDynINT(i,-3) AddDynFLOAT(f,1.5) AddDynSTRING(s,abc) "
                        u"AddDynSTRING(v,1,2,3) AddDynUINT(u,0x10) AddDynULONG(t,7) "
                        u"AddDynList(l) AddDynMATRIX(m) "
                        u"AddDynINT(x) AddDynFLOAT(x) AddDynSTRING(x) AddDynUINT(x)",
                        true);
  // An AddDynSTRING with more than one value after the name makes a vector, and AddDynList makes a
  // text list.
  const std::vector<std::pair<const char16_t*, DynType>> made = {
      {u"i", DYN_INT},  {u"f", DYN_FLOAT},  {u"s", DYN_STRING},   {u"v", DYN_VECTOR},
      {u"u", DYN_UINT}, {u"t", DYN_ULONG}, {u"l", DYN_TEXTLIST}, {u"m", DYN_MATRIX}};
  for (const auto& [name, type] : made) {
    const DynValue* value = context.DynValues().GetByName(name);
    ASSERT_NE(value, nullptr) << Utf16ToUtf8(name);
    EXPECT_EQ(value->type, type) << Utf16ToUtf8(name);
  }
  EXPECT_EQ(context.DynValues().GetByName(u"i")->intValue, -3);
  // "0x10" is read as hexadecimal, giving 16.
  EXPECT_EQ(context.DynValues().GetByName(u"u")->uintValue, 16u);
  EXPECT_EQ(context.DynValues().GetByName(u"t")->uintValue, 7u);
  // Exactly four lines are logged, all from the name-only calls; the well-formed commands log
  // nothing.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::u16string>{
                u"ProcessPendingCommands-AddDynINT incorrect parameter count: 1",
                u"ProcessPendingCommands-AddDynFLOAT incorrect parameter count: 1",
                u"ProcessPendingCommands-CMD_AddDynSTRING incorrect parameter count: 1",
                u"ProcessPendingCommands- AddDynUINT incorrect parameter count: 1"}));
}

// Uid 0 has no session, so the budget message puts a fixed error text where the username would be.
TEST_F(ServerScriptTest, UnknownUidIsNamedInTheBudgetMessage) {
  context.ProcessScript(0, Logs(12), false);
  EXPECT_TRUE(log.AnyStartsWith(u"Error 999, max script line count from client reached, "
                                u"username:error aquireing username by UID of context :"));
}

// Each pass of the loop body counts against the same budget, so the loop ends with Error 999
// before eleven or more lines are logged.
TEST_F(ServerScriptTest, LoopsSpendTheBudget) {
  context.ProcessScript(uid, u"AddDynInt(i,0) while(&i < 100) { Log(&i) &i++; }", false);
  EXPECT_LT(log.Lines().size(), 12u);
  EXPECT_TRUE(log.AnyStartsWith(u"Error 999"));
}

// The same command is refused in an untrusted run, which queues nothing, and accepted in a trusted
// run, which queues one message equal to ServerScript(u"Hello()", 1).
TEST_F(ServerScriptTest, TrustedOnlyCommandIsRefusedInAClientScript) {
  context.ProcessScript(uid, u"SendScriptToClient(1,Hello())", false);
  EXPECT_TRUE(log.Contains(u"!!SendScriptToClient request must be called from server, like a svr macro"));
  EXPECT_TRUE(Queued().empty());
  context.ProcessScript(uid, u"SendScriptToClient(1,Hello())", true);
  EXPECT_EQ(Queued(), std::vector<std::vector<uint8_t>>{ServerScript(u"Hello()", 1)});
}

// The refusal line ends with the attribute name that was passed, "gold".
TEST_F(ServerScriptTest, AttributeCommandRefusalNamesItsArgument) {
  context.ProcessScript(uid, u"SetClientAttributeValue(gold,999)", false);
  EXPECT_TRUE(log.AnyStartsWith(u"SetClientAttributeValue client trying to set an attribute"));
  EXPECT_TRUE(log.Lines().back().ends_with(u":gold"));
}

// The macro body runs trusted even though the caller is a client, so SendScriptToClient is
// allowed. &ZY_PASS1 takes the macro's first argument, giving the script text "Hello".
TEST_F(ServerScriptTest, ServerMacroRunsTrustedForAClient) {
  context.Macros().Define(u"Greet", u"SendScriptToClient(0,&ZY_PASS1)");
  context.ProcessScript(uid, u"RunMacro(Greet,Hello)", false);
  EXPECT_EQ(Queued(), std::vector<std::vector<uint8_t>>{ServerScript(u"Hello")});
}

// The text that RunCmd runs keeps the caller's trust, so the trusted-only command is still
// refused.
TEST_F(ServerScriptTest, RunCmdKeepsTheClientsTrust) {
  context.ProcessScript(uid, u"RunCmd(\"SendScriptToClient(0,Hello())\")", false);
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(log.Contains(u"!!SendScriptToClient request must be called from server, like a svr macro"));
}

// Nested texts do not start a fresh budget: repeating RunCmd gets no further.
TEST_F(ServerScriptTest, RunCmdSharesTheClientsBudget) {
  // Each RunCmd carries 8 Logs, so three of them ask for 27 statements in all, far past the budget
  // of eleven.
  const std::u16string inner = u"RunCmd(\"" + Logs(8) + u"\") ";
  context.ProcessScript(uid, inner + inner + inner, false);
  // At most 11 statements run, plus the one Error 999 line.
  EXPECT_LE(log.Lines().size(), 12u);
  EXPECT_TRUE(log.AnyStartsWith(u"Error 999"));
}

// The macro calls itself, and the nesting limit stops it even in a trusted run.
TEST_F(ServerScriptTest, MacroThatRunsItselfStops) {
  context.Macros().Define(u"Again", u"Log(x) RunMacro(Again)");
  context.ProcessScript(uid, u"RunMacro(Again) Log(after)", true);
  EXPECT_TRUE(log.AnyStartsWith(u"ZyServer::ProcessScript nesting limit reached, script stopped:"));
  // The log is bounded by one Log(x) per nesting level plus at most two more lines.
  EXPECT_LE(log.Lines().size(), static_cast<size_t>(ZyServerScriptContext::kMaxNesting) + 2);
}

// Command names from the client's set are unknown here; each one logs a not-found line that names
// it.
TEST_F(ServerScriptTest, CommandsOfTheClientSetAreUnknownHere) {
  context.ProcessScript(uid, u"QuitApp() SetFov(1)", true);
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"ZyServer::ProcessScript command not found::QuitApp",
                             u"ZyServer::ProcessScript command not found::SetFov"}));
}

// Values made by a script on this context are not in the server's own context.
TEST_F(ServerScriptTest, DynamicValuesLiveInTheContext) {
  context.ProcessScript(uid, u"AddDynString(s,hi) AddDynInt(i,3) AddDynUINT(u,4) Log(&s,&i,&u)", false);
  EXPECT_TRUE(log.Contains(u"Log from client alice1: hi34"));
  EXPECT_EQ(server.OwnContext().DynValues().GetByName(u"s"), nullptr);
}

// A numeric puid finds the session. "abc" fails conversion, so exactly one message is queued.
TEST_F(ServerScriptTest, SendScriptToPuidFindsTheSession) {
  const uint32_t puid = server.FindSession(uid)->publicUid;
  context.ProcessScript(0, u"SendScriptToPuid(" + FormatUnsigned(puid) + u",1,Hi())", true);
  context.ProcessScript(0, u"SendScriptToPuid(abc,1,Hi())", true);
  EXPECT_EQ(Queued(), std::vector<std::vector<uint8_t>>{ServerScript(u"Hi()", 1)});
  EXPECT_TRUE(log.Contains(u"SendScriptToPuid conversion to ULONG failed::abc"));
}

// A known but unimplemented command gets "not available yet", not the "not found" line.
TEST_F(ServerScriptTest, LaterCommandsAreNotAvailableYet) {
  context.ProcessScript(uid, u"CloseAiZone(z)", true);
  EXPECT_TRUE(log.Contains(u"ZyServer::ProcessScript command not available yet:CloseAiZone"));
}

// The value commands the client's set shares work on the context's values
// with the server set's count messages, and only in trusted runs.
TEST_F(ServerScriptTest, SharedValueCommandsUseTheServersTexts) {
  // GetUIntFromBinary(b,o,u) reads bytes 1,0,0,0 at offset 0 into u as 1 and moves o from 0 to 4,
  // per the expected values below.
  context.DynValues().AddBinary(u"b", {1, 0, 0, 0, 9});
  // DYNSetText joins "x" and "y" into "xy". ParseToDynD splits "1|2" at "|" into a and c. The
  // later one-parameter calls and the lookup of the unknown binary "nope" each log one line.
  context.ProcessScript(uid,
                        u"AddDynString(s,) AddDynInt(p,0) AddDynString(a,) AddDynString(c,) "
                        u"AddDynInt(o,0) AddDynUInt(u,0) AddDynInt(r,0) "
                        u"DYNSetText(s,x,y) ParseToDynD(1|2,p,|,a,c) RandomizeDynValueByID(r,5,6) "
                        u"GetUIntFromBinary(b,o,u) DYNSetText(s) ParseToDyn(a) ParseToDynD(a) "
                        u"GetUIntFromBinary(b) GetUIntFromBinary(nope,o,u)",
                        true);
  std::u16string text;
  for (auto [name, value] : {std::pair{u"s", u"xy"}, {u"a", u"1"}, {u"c", u"2"}, {u"r", u"5"},
                             {u"u", u"1"}, {u"o", u"4"}}) {
    context.DynValues().GetValue(name, text);
    EXPECT_EQ(text, value) << Utf16ToUtf8(name);
  }
  // One line per bad call, in script order, each command with its own prefix.
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"DYNSetText incorrect parameter count: 1",
                             u"SVR- ParseToDyn incorrect parameter count: 1",
                             u"SVR- ParseToDynD incorrect parameter count: 1",
                             u" GetUIntFromBinary incorrect parameter count: 1",
                             u" GetUIntFromBinary cannot find dyn binary holder::nope"}));
  log.Clear();
  // In an untrusted run DYNSetText is refused with "!!", and s keeps "xy".
  context.ProcessScript(uid, u"DYNSetText(s,z) RandomizeDynValueByID(r,9)", false);
  EXPECT_TRUE(log.Contains(u"!! DYNSetText request must be called from server, like a svr macro"));
  context.DynValues().GetValue(u"s", text);
  EXPECT_EQ(text, u"xy");
}

// What a session's scripts make stays that session's, between its scripts,
// on the same context; another session's script does not see it.
TEST_F(ServerScriptTest, EachSessionKeepsItsOwnValues) {
  // A second session, bob123, on bob's port.
  const uint32_t other = server.CreateSession(u"bob123", UdpSink::Loopback(bob.Port()), false);
  context.ProcessClientScript(uid, u"AddDynInt(n,1)");
  context.ProcessClientScript(other, u"AddDynInt(m,2) Log(&n)");
  context.ProcessClientScript(uid, u"Log(&n,&m)");
  // bob's script cannot see alice's n. alice's later script finds n, which logs "1", but not bob's
  // m.
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Could not find global value:&n",
                                                      u"Could not find global value:&m",
                                                      u"Log from client alice1: 1"}));
  // The session's values are not among the context's shared values.
  EXPECT_EQ(context.DynValues().GetByName(u"n"), nullptr);
}

// A client's Log is marked as the client's and kept on one line; the
// server's own scripts log their text as it is.
TEST_F(ServerScriptTest, ClientLogCannotForgeServerLines) {
  // A newline inside a client's value is logged as a space after the client prefix. The trusted
  // Log writes its text unchanged and unprefixed.
  context.ProcessScript(uid, u"AddDynString(nl,\"a\nServer started:x\") Log(&nl)", false);
  context.ProcessScript(uid, u"Log(mine)", true);
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"Log from client alice1: a Server started:x", u"mine"}));
}

// A client's script runs without file access; the context's own setting
// comes back after it.
TEST_F(ServerScriptTest, AClientScriptRunsWithoutFileAccess) {
  // After the untrusted run, file access is back on.
  context.ProcessScript(uid, u"AddDynList(l)", false);
  EXPECT_TRUE(context.DynValues().FileAccess());
  // Once file access is turned off, a trusted run leaves it off, so the earlier setting is
  // restored rather than forced on.
  context.DynValues().SetFileAccess(false);
  context.ProcessScript(uid, u"AddDynList(m)", true);
  EXPECT_FALSE(context.DynValues().FileAccess());
}

}  // namespace
}  // namespace zy
