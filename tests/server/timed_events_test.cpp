// Timed events: uids from 1 with reuse, closing by name (case ignored) and
// waking at once, refusals of a bad interval, scripts run trusted with the
// server's macros, and stopping with events asleep on long intervals. Waits
// are bounded polls of at most a few seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/text.hpp"
#include "server/server_fixture.hpp"
#include "server/server_script_context.hpp"

namespace zy {
namespace {

using testing::ServerFixture;

// Polls `done` every 5 ms for at most 3 s.
template <class Done>
bool Eventually(Done done) {
  // 600 polls 5 ms apart come to 3 s, and one last check after the final sleep catches a change
  // that came during it.
  for (int i = 0; i < 600; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

class TimedEventsTest : public ServerFixture {
 protected:
  // The server's registry, the one the context's AddSvrTimeEvent and CloseSvrTimeEvent commands
  // use.
  ZyTimedEventRegistry& Events() { return server.TimedEvents(); }
  ZyServerScriptContext context{server, clock};
};

TEST_F(TimedEventsTest, UidsStartAtOneAndAreReusedOnceAnEventEnded) {
  constexpr int32_t kLong = 60000;
  // Intervals of 60 s keep both events asleep for the whole test, so only Close wakes them.
  EXPECT_EQ(Events().Add(u"tick", kLong, u"Log(a)"), 1u);
  EXPECT_EQ(Events().Add(u"tick", kLong, u"Log(b)"), 2u);
  EXPECT_TRUE(Events().Close(u"TICK"));  // wakes it at once, without running
  ASSERT_TRUE(Eventually([&] { return Events().Running() == 1; }));
  // The next event gets uid 1, so the uid of the event that ended is free again and is reused.
  EXPECT_EQ(Events().Add(u"other", kLong, u"Log(c)"), 1u);
  EXPECT_TRUE(Events().Close(u"tick"));
  // No "tick" is left, so the first Close returns false, the second is never called, and the
  // failure line below is logged.
  EXPECT_FALSE(Events().Close(u"tick") && Events().Close(u"tick"));
  EXPECT_TRUE(log.Contains(
      u"ProcessPendingCommands- CloseSvrTimeEvent failed to find event named::tick"));
  EXPECT_FALSE(log.AnyStartsWith(u"a"));
}

TEST_F(TimedEventsTest, IntervalMustBeAboveZero) {
  // Both 0 and -5 are refused, each with its own line, and no event starts.
  context.ProcessScript(0, u"AddSvrTimeEvent(t,0,Log(x)) AddSvrTimeEvent(t,-5,Log(x))", true);
  EXPECT_TRUE(log.Contains(u"AddSvrTimeEvent interval must be above 0: 0"));
  EXPECT_TRUE(log.Contains(u"AddSvrTimeEvent interval must be above 0: -5"));
  EXPECT_EQ(Events().Running(), 0u);
}

TEST_F(TimedEventsTest, ScriptRunsEachIntervalTrustedUntilClosedFromAScript) {
  // The braces hold a two-statement script that runs every 10 ms. It runs trusted, so AddDynString
  // brings no "!!" refusal.
  context.ProcessScript(0, u"AddSvrTimeEvent(beat,10,{AddDynString(x,1) Log(beat)})", true);
  ASSERT_TRUE(Eventually([&] {
    size_t beats = 0;
    for (const auto& line : log.Lines()) beats += line == u"beat";
    return beats >= 2;
  }));
  context.ProcessScript(0, u"CloseSvrTimeEvent(beat)", true);
  ASSERT_TRUE(Eventually([&] { return Events().Running() == 0; }));
  EXPECT_FALSE(log.AnyStartsWith(u"!!"));
}

TEST_F(TimedEventsTest, ClientScriptsMayNotManageEvents) {
  // Untrusted runs may neither add nor close events, and each refusal logs a "!!" line. A trusted
  // Add with only two parameters fails its parameter count instead.
  context.ProcessScript(0, u"AddSvrTimeEvent(t,10,Log(x)) CloseSvrTimeEvent(t) AddSvrTimeEvent(t)",
                        false);
  EXPECT_TRUE(log.Contains(
      u"!! AddSvrTimeEvent request must be called from server, like a svr macro"));
  EXPECT_TRUE(log.Contains(
      u"!! CloseSvrTimeEvent request must be called from server, like a svr macro"));
  context.ProcessScript(0, u"AddSvrTimeEvent(t,10)", true);
  EXPECT_TRUE(log.Contains(
      u"ProcessPendingCommands- AddSvrTimeEvent incorrect parameter count: 2"));
  EXPECT_EQ(Events().Running(), 0u);
}

TEST_F(TimedEventsTest, EventsUseTheServersMacros) {
  // A separate server whose macro table is given to StartServer; an event on it finds "say"
  // through RunMacro.
  ZyServer hosted{u"macros", kRate, clock};
  ServerOpenSettings settings;
  settings.localIp = u"127.0.0.1";
  ASSERT_TRUE(hosted.OpenServer(settings));
  MacroTable macros;
  macros.Define(u"say", u"Log(from macro)");
  ASSERT_TRUE(hosted.StartServer(macros));
  hosted.TimedEvents().Add(u"m", 5, u"RunMacro(say)");
  EXPECT_TRUE(Eventually([&] { return log.Contains(u"from macro"); }));
}

TEST_F(TimedEventsTest, StopWakesSleepingEventsAtOnce) {
  // Four events sleep 600 s each. Stop must end them well inside 5 s, none may run its script, and
  // an Add after Stop returns 0.
  for (int i = 0; i < 4; ++i) Events().Add(u"slow", 600000, u"Log(never)");
  const auto start = std::chrono::steady_clock::now();
  Events().Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Events().Running(), 0u);
  EXPECT_EQ(Events().Add(u"late", 10, u"Log(x)"), 0u);
  EXPECT_FALSE(log.Contains(u"never"));
}

}  // namespace
}  // namespace zy
