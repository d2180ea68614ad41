// Hostile scripts from a remote session on the server's script context: each
// ends with its log line within the untrusted budgets, what the client's
// script created is gone afterwards, and the next client script runs
// normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/text.hpp"
#include "script/interpreter/script_limits.hpp"
#include "server/server_fixture.hpp"
#include "server/server_script_context.hpp"
#include "support/hostile_scripts.hpp"

namespace zy {
namespace {

using testing::DeepPow;
using testing::NineFold;
using testing::Repeat;
using testing::ServerFixture;
using testing::UdpSink;
using testing::WideCondition;

struct RemoteCase {
  const char* label;
  std::u16string script;  // one client script
  std::u16string line;    // a log line starting with this must appear, once
};

void PrintTo(const RemoteCase& c, std::ostream* os) { *os << c.label; }

class HostileRemoteScripts : public ServerFixture,
                             public ::testing::WithParamInterface<RemoteCase> {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    uid = server.CreateSession(u"alice1", UdpSink::Loopback(alice.Port()), false);
    log.Clear();
  }
  size_t CountStartingWith(std::u16string_view prefix) const {
    const auto lines = log.Lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
      return line.starts_with(prefix);
    }));
  }
  ZyServerScriptContext context{server, clock};
  uint32_t uid = 0;
};

TEST_P(HostileRemoteScripts, EndWithinTheBudgetsAndLeaveNothingBehind) {
  const size_t values_before = context.DynValues().Count();
  context.ProcessClientScript(uid, GetParam().script);
  EXPECT_EQ(CountStartingWith(GetParam().line), 1u) << Utf16ToUtf8(GetParam().line);
  for (const auto& line : log.Lines()) EXPECT_LE(line.size(), 2 * kLogValueUnits);
  EXPECT_EQ(context.DynValues().Count(), values_before);

  log.Clear();
  context.ProcessClientScript(uid, u"AddDynInt(n,1) &n += 1; Log(after ,&n)");
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"Log from client alice1: after 2"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileRemoteScripts,
    ::testing::Values(
        // 9,000, 81,000, 729,000: the next statement reads more than a
        // client's script may.
        RemoteCase{"text_multiplied",
                   u"AddDynString(s," + Repeat(u"a", 1000) + u") " + NineFold(10),
                   u"Script error:work budget spent, script chain stopped"},
        RemoteCase{"text_multiplied_past_the_length",
                   u"AddDynString(s," + Repeat(u"a", 30000) + u") " + NineFold(2),
                   u"&s refused a text longer than the limit, length 1080000"},
        RemoteCase{"replace_that_grows",
                   u"AddDynString(s," + Repeat(u"a", 1000) + u") Log(&s.Replace(a," +
                       Repeat(u"b", 2000) + u"))",
                   u"SubFunctionProcess Replace refused a text longer than the limit"},
        RemoteCase{"deep_sub_function_nesting", u"AddDynFloat(a,1) " + DeepPow(4000),
                   u"Sub dyn param nested too deep:"},
        RemoteCase{"condition_of_many_tokens", u"AddDynString(s,abc) " + WideCondition(2000),
                   u"Max parameter Limit reached 7999"},
        RemoteCase{"loops_nested_through_run_cmd",
                   u"AddDynInt(i,0) AddDynString(inner,\"while(1 == 1){ &i ++; }\") "
                   u"while(1 == 1){ RunCmd(&inner) }",
                   u"Error 999, max script line count from client reached"}),
    [](const auto& info) { return std::string(info.param.label); });

// Values made by a client's script are dropped when it ends; values made by
// the server's own macro that it ran are the server's and stay, and so does
// a value that existed before and was only replaced.
TEST_F(HostileRemoteScripts, ClientValuesAreDroppedServerValuesStay) {
  context.Macros().Define(u"Keep", u"AddDynInt(kept,1)");
  context.DynValues().AddInt(u"shared", 1);
  context.ProcessClientScript(uid, u"AddDynInt(mine,2) RunMacro(Keep) AddDynString(shared,x)");
  EXPECT_EQ(context.DynValues().GetByName(u"mine"), nullptr);
  EXPECT_NE(context.DynValues().GetByName(u"kept"), nullptr);
  ASSERT_NE(context.DynValues().GetByName(u"shared"), nullptr);
  EXPECT_EQ(context.DynValues().GetByName(u"shared")->text, u"x");
}

// Many client scripts of large values in a row leave the context as it was.
TEST_F(HostileRemoteScripts, ValuesDoNotPileUpAcrossScripts) {
  const size_t values_before = context.DynValues().Count();
  std::u16string script;
  for (int i = 1; i <= 11; ++i) {
    script += u"AddDynString(v" + FormatInt(i) + u"," + Repeat(u"x", 10000) + u") ";
  }
  for (int run = 0; run < 50; ++run) context.ProcessClientScript(uid, script);
  EXPECT_EQ(context.DynValues().Count(), values_before);
}

// The same script within a server's own (trusted) budget, past a client's.
TEST_F(HostileRemoteScripts, TrustedRunsHaveTheLargerWorkBudget) {
  const std::u16string script = u"AddDynString(s," + Repeat(u"x", 300000) +
                                u") AddDynString(t,x) " + Repeat(u"&t = &s; ", 8) + u"Log(done)";
  context.ProcessScript(0, script, true);
  EXPECT_TRUE(log.Contains(u"done"));
  log.Clear();
  context.ProcessClientScript(uid, script);
  EXPECT_FALSE(log.Contains(u"done"));
  EXPECT_EQ(CountStartingWith(u"Script error:work budget spent"), 1u);
}

}  // namespace
}  // namespace zy
