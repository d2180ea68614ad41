// The send cycle and the round-trip measurement on a fake clock: rate
// adaptation, the connection scripts, keep-alives, and the bytes sent.
#include "net/client_fixture.hpp"
#include "net/wire_format.hpp"

namespace zy {
namespace {

using testing::KeepAlive;
using testing::WireFixture;

class ClientCycle : public testing::ClientFixture {
 protected:
  // One round trip of `ms`: something is sent now, the answer comes `ms` later.
  void RoundTrip(uint32_t ms) {
    client.SendScript(u"p", false);
    client.SendCycle();
    server.Drain();
    clock.Advance(ms);
    Receive(KeepAlive(kUid));
  }
  // Logged in with a rate of 1500 and a time-out unit of 15000: the login
  // reply's own receive measured a round trip before the base was set, so
  // two instant answers bring the average back under the base.
  void LogInSettled() {
    LogIn();
    Receive(KeepAlive(kUid));
    Receive(KeepAlive(kUid));
    ASSERT_EQ(client.TimeoutUnit(), 15000u);
  }
};

TEST_F(ClientCycle, RateFollowsRoundTripsBetweenBaseAndSixTimesBase) {
  const struct {
    uint32_t roundTrip, rate, ping, timeoutUnit;
  } cases[] = {
      {100, 1500, 100, 15000},      // 100 + 375 is raised to the base
      {2000, 2375, 2000, 23750},
      {40000, 9000, 40000, 90000},  // 40000 + 375 is capped at 6 x base
  };
  for (const auto& c : cases) {
    client.SetBaseRate(1500);
    for (int i = 0; i < 5; ++i) RoundTrip(c.roundTrip);
    EXPECT_EQ(client.CommRate(), c.rate) << c.roundTrip;
    EXPECT_EQ(client.Ping(), c.ping) << c.roundTrip;
    EXPECT_EQ(client.TimeoutUnit(), c.timeoutUnit) << c.roundTrip;
  }
}

TEST_F(ClientCycle, ConnectTimeoutScriptIsQueuedExactlyOnce) {
  client.SetConnectTimeoutScript(u"TimedOut()");
  client.ResetLastReceive();
  clock.Advance(5000);
  client.SendCycle();
  EXPECT_TRUE(posts.Texts().empty());
  clock.Advance(1);
  client.SendCycle();
  clock.Advance(20000);
  client.SendCycle();
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"TimedOut()"}));
}

TEST_F(ClientCycle, AnyDatagramHeardMeansNoConnectTimeout) {
  client.SetConnectTimeoutScript(u"TimedOut()");
  client.ResetLastReceive();
  Receive(KeepAlive(0));
  clock.Advance(60000);
  client.SendCycle();
  EXPECT_TRUE(posts.Texts().empty());
}

TEST_F(ClientCycle, InterruptionAfterTwoTimeoutUnitsOfSilenceAndEndAfterTheNextDatagram) {
  client.SetInterruptionScript(u"Lost()");
  client.SetInterruptionEndScript(u"Back()");
  LogInSettled();
  client.SendCycle();
  clock.Advance(30000);
  client.SendCycle();
  EXPECT_TRUE(posts.Texts().empty());
  clock.Advance(1);
  client.SendCycle();
  client.SendCycle();
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"Lost()"}));
  Receive(KeepAlive(kUid));
  client.SendCycle();
  client.SendCycle();
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"Lost()", u"Back()"}));
}

TEST_F(ClientCycle, KeepAliveOnlyAfterAFullTimeoutUnitOfQuiet) {
  LogInSettled();
  client.SendCycle();  // the login reply's acknowledgement
  EXPECT_EQ(Sent(), testing::Ack(kUid, 1));
  clock.Advance(14999);
  client.SendCycle();
  EXPECT_FALSE(server.Receive(50));
  clock.Advance(1);
  client.SendCycle();
  EXPECT_EQ(Sent(), KeepAlive(kUid));
}

TEST_F(ClientCycle, NoKeepAliveBeforeLogin) {
  clock.Advance(100000);
  client.SendCycle();
  EXPECT_FALSE(server.Receive(50));
}

TEST_F(ClientCycle, LoginRequestIsResentEveryCycleUntilAcknowledged) {
  client.SendLogin(u"ann", u"pw");
  client.SendCycle();
  const auto first = Sent();
  client.SendCycle();
  EXPECT_EQ(Sent(), first);
  EXPECT_EQ(first.size(), 104u);
  EXPECT_EQ(first[6], 1);
  Receive(testing::Ack(0, 1));
  client.SendCycle();
  EXPECT_FALSE(server.Receive(50));
}

TEST_F(ClientCycle, MessagesQueuedBeforeTheLoginReplyGoOutWithTheSessionUid) {
  client.SendScript(u"Early()", true);
  LogIn();
  client.SendCycle();
  const auto datagram = Sent();
  const auto expected = WireFixture().Header(kUid, 103, 1).U16(7).U8(2).U8(0).Units(u"Early()").bytes;
  ASSERT_GE(datagram.size(), expected.size());
  EXPECT_EQ(std::vector<uint8_t>(datagram.begin(), datagram.begin() + expected.size()), expected);
}

TEST_F(ClientCycle, ReloginClearsTheDuplicateFilter) {
  LogIn();
  client.SendLogin(u"ann", u"pw");
  Receive(testing::LoginReply(0x0BADCAFE, 1, 1500, 2048));  // the new session numbers from 1
  EXPECT_EQ(client.Uid(), 0x0BADCAFEu);
}

TEST_F(ClientCycle, TimeTillSendCountsDownAndGoesNegativeWhenOverdue) {
  client.SendCycle();
  EXPECT_EQ(client.TimeTillSend(), 1500);
  clock.Advance(1000);
  EXPECT_EQ(client.TimeTillSend(), 500);
  clock.Advance(2000);
  EXPECT_EQ(client.TimeTillSend(), -1500);
}

TEST_F(ClientCycle, WorkerStaysQuietForTwoRatesAfterAManualCycle) {
  client.SendScript(u"a", false);
  client.ManualSendCycle();
  EXPECT_FALSE(Sent().empty());
  client.SendScript(u"b", false);
  clock.Advance(3000);
  EXPECT_EQ(client.WorkerStep(), 1500u);
  EXPECT_FALSE(server.Receive(50));
  clock.Advance(1);
  client.WorkerStep();
  EXPECT_FALSE(Sent().empty());
}

TEST_F(ClientCycle, LastCommDurationIsTheSilenceAtTheLastCycle) {
  Receive(KeepAlive(0));
  clock.Advance(1234);
  client.SendCycle();
  EXPECT_EQ(client.LastCommDuration(), 1234u);
}

}  // namespace
}  // namespace zy
