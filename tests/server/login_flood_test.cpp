// Logins through the server's login workers on loopback: a logged-in client
// served while a flood of bad logins with the real, slow hash pours in;
// refusals when the login queue is full or an address tries too often; a
// login handed over with the rest of its datagram; and a server destroyed
// with logins still waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/text.hpp"
#include "server/server_fixture.hpp"

namespace zy {
namespace {

using testing::Ack;
using testing::ClientScript;
using testing::Concat;
using testing::KeepAlive;
using testing::LoginRequest;
using testing::ServerFixture;
using testing::UdpSink;

// The pool and limit settings are the server's before it starts.
class PooledLogin : public ServerFixture {
 protected:
  PooledLogin(LoginPoolSettings pool, LoginLimitSettings limit) {
    server.SetLoginPool(pool);
    server.SetLoginLimit(limit);
  }
  PooledLogin() : PooledLogin(LoginPoolSettings{}, LoginLimitSettings{0, 1000, 16}) {}
  size_t Count(std::u16string_view line) {
    const auto lines = log.Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

struct FloodCase {
  const char* name;
  LoginLimitSettings limit;
  std::u16string_view refusal;  // logged at least once
  size_t refusalLines;          // 0: any number
};

class LoginFlood : public PooledLogin, public ::testing::WithParamInterface<FloodCase> {
 protected:
  LoginFlood() : PooledLogin(LoginPoolSettings{}, GetParam().limit) {}
  // A password is checked at the cost its hash was made with: alice's is
  // made at the default cost, so every wrong guess costs a full hash.
  void SetUp() override {
    PooledLogin::SetUp();
    server.Accounts().SetCost(PasswordHashCost::Interactive());
    uid = LogIn(alice, u"alice1", u"secret1");
    ASSERT_NE(uid, 0u);
  }
  uint32_t uid = 0;
};

// Each bad login costs a full hash at the default cost; on a receive thread
// one batch alone would keep the client's answers away for seconds.
// The flood comes from many ports: a login resent from one port while its
// first is being checked is not queued again.
TEST_P(LoginFlood, LoggedInClientIsServedWhileBadLoginsPourIn) {
  const std::vector<uint8_t> bad = LoginRequest(0, 1, u"alice1", u"guess12");
  std::vector<UdpSink> flooders(25);
  for (uint8_t batch = 0; batch < 5; ++batch) {
    for (int i = 0; i < 100; ++i) {  // what the socket buffer holds
      flooders[static_cast<size_t>(i) % flooders.size()].SendTo(Port(), bad);
    }
    ASSERT_TRUE(KeepsAlive(alice, uid)) << int(batch);
    const uint8_t seq = static_cast<uint8_t>(2 + batch);
    EXPECT_EQ(Exchange(alice, ClientScript(uid, seq, u"Log(served)")), Ack(uid, seq));
  }
  EXPECT_TRUE(log.AnyStartsWith(GetParam().refusal));
  if (GetParam().refusalLines != 0) {
    EXPECT_EQ(Count(GetParam().refusal), GetParam().refusalLines);
  }
  EXPECT_EQ(server.UidByUserName(u"alice1"), uid);
  EXPECT_EQ(server.SessionCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginFlood,
    ::testing::Values(FloodCase{"QueueBoundOnly", {0, 1000, 16}, u"Login refused, server busy:alice1", 0},
                      // the fake clock stands still: one window, one line
                      FloodCase{"AttemptLimit", {5, 1000, 16},
                                u"Login refused, too many attempts from:127.0.0.1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// No login may wait: every one that needs a hash finds the queue full.
class FullLoginQueue : public PooledLogin {
 protected:
  FullLoginQueue() : PooledLogin(LoginPoolSettings{1, 0}, LoginLimitSettings{0, 1000, 16}) {}
};

struct BusyCase {
  std::u16string_view user;
  std::u16string_view logged;
};

class BusyLogin : public FullLoginQueue, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyLogin, IsAnsweredAsRefusedAndLogged) {
  EXPECT_EQ(Exchange(bob, LoginRequest(0, 1, GetParam().user, u"secret1")), Ack(0, 1));
  EXPECT_TRUE(log.Contains(u"Login refused, server busy:" + std::u16string(GetParam().logged)));
  EXPECT_EQ(server.SessionCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BusyLogin,
                         ::testing::Values(BusyCase{u"carol1", u"carol1"},
                                           // a name cannot start a log line of its own
                                           BusyCase{u"car\nol1\r", u"car?ol1?"}));

TEST_F(FullLoginQueue, LoginsWithoutAHashAreAnsweredOnTheReceiveThread) {
  SetTrigger(ServerTrigger::kUserLength, u"UserTooShort()");
  EXPECT_EQ(Exchange(bob, LoginRequest(0, 1, u"abc", u"secret1")),
            testing::ServerScript(u"UserTooShort()"));
  server.SetAuthMode(0);
  EXPECT_NE(LogIn(alice, u"a", u""), 0u);
  EXPECT_FALSE(log.AnyStartsWith(u"Login refused, server busy:"));
}

class LimitedLogins : public PooledLogin {
 protected:
  LimitedLogins() : PooledLogin(LoginPoolSettings{}, LoginLimitSettings{2, 1000, 16}) {}
};

TEST_F(LimitedLogins, AnAddressPastItsAttemptsIsRefusedAndLoggedOncePerWindow) {
  EXPECT_NE(LogIn(alice, u"alice1", u"secret1"), 0u);
  EXPECT_NE(LogIn(bob, u"bobby1", u"secret2"), 0u);  // the same loopback address
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Exchange(bob, LoginRequest(0, 1, u"carol1", u"secret3")), Ack(0, 1)) << i;
  }
  EXPECT_EQ(Count(u"Login refused, too many attempts from:127.0.0.1"), 1u);
  EXPECT_FALSE(server.UidByUserName(u"carol1"));
  clock.Advance(1000);
  EXPECT_NE(LogIn(bob, u"carol1", u"secret3"), 0u);
  EXPECT_EQ(server.SessionCount(), 3u);
}

// The login goes to a worker with the rest of its datagram: the script
// after it still runs and the datagram is still answered by its first
// message's session.
TEST_F(PooledLogin, HandedOverLoginKeepsTheRestOfItsDatagramInOrder) {
  const uint32_t uid = LogIn(alice, u"alice1", u"secret1");
  ASSERT_NE(uid, 0u);
  const std::vector<uint8_t> datagram =
      Concat({KeepAlive(uid), LoginRequest(0, 1, u"dave12", u"secret4"),
              ClientScript(uid, 5, u"Log(after)")});
  EXPECT_EQ(Exchange(alice, datagram), Ack(uid, 5));
  EXPECT_TRUE(log.Contains(u"Log from client alice1: after"));
  EXPECT_TRUE(server.UidByUserName(u"dave12"));
  EXPECT_EQ(server.SessionCount(), 2u);
}

// Logins with the default, slow hash pile up behind one worker; destroying
// the server drops them, joins the worker and frees everything (the suite
// also runs under the address sanitizer).
TEST(LoginPoolShutdown, ServerWithWaitingLoginsIsDestroyedCleanly) {
  testing::CapturedLog log;
  FakeClock clock{50000};
  auto server = std::make_unique<ZyServer>(u"srv", 20, clock);
  server->SetLoginPool({1, 8});
  server->SetLoginLimit({0, 1000, 16});
  ServerOpenSettings settings;
  settings.localIp = u"127.0.0.1";
  ASSERT_TRUE(server->OpenServer(settings));
  ASSERT_TRUE(server->StartServer(MacroTable{}));
  std::vector<UdpSink> clients(8);  // one login each: a port has one login at a time
  for (int i = 0; i < 8; ++i) {
    clients[static_cast<size_t>(i)].SendTo(server->BoundPort(),
                                           LoginRequest(0, 1, u"user" + FormatInt(i) + u"x", u"secret1"));
  }
  bool waiting = false;
  for (int i = 0; i < 500 && !waiting; ++i) {
    waiting = server->WaitingLogins() > 0;
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(waiting);
  server.reset();
  EXPECT_TRUE(log.AnyStartsWith(u"ZyServer stopping, logins dropped unanswered:"));
}

}  // namespace
}  // namespace zy
