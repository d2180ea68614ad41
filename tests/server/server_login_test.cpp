// Logging in on loopback in the three authentication modes: the replies and
// log lines of a server without a database, taking a session over, telling
// a name's owner from someone else, and the length checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text.hpp"
#include "server/server_fixture.hpp"

namespace zy {
namespace {

using testing::ClientScript;
using testing::LoginRequest;
using testing::ServerFixture;
using testing::UidOf;
using testing::UdpSink;

// Login tests start from the fixture's started server with no sessions.
class Login : public ServerFixture {
 protected:
  // Returns 0 when no session has this uid, so the comparisons below also fail if a session is
  // missing.
  uint32_t PublicUid(uint32_t uid) {
    auto session = server.FindSession(uid);
    return session ? session->publicUid : 0;
  }
};

// A 28-byte reply holds the login reply followed by the acknowledgement of sequence 1. Without a
// database, adding the account fails, yet the session is still made.
TEST_F(Login, NewUserInModeOneGetsReplyAndAcknowledgementInOneDatagram) {
  const std::vector<uint8_t> reply = Exchange(alice, LoginRequest(0, 1, u"alice1", u"secret1"));
  ASSERT_EQ(reply.size(), 28u);
  const uint32_t uid = UidOf(reply);
  EXPECT_NE(uid, 0u);
  EXPECT_EQ(reply, testing::Concat({testing::LoginReply(uid, 1, kRate, 2048), testing::Ack(uid, 1)}));
  EXPECT_TRUE(log.Contains(u"DB classes are not being used because _ZY_NODB has been defined"));
  EXPECT_TRUE(log.Contains(u"AUTH_OPEN_DB failed to add new account"));
  // The password must never appear in any logged line.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.find(u"secret1"), std::u16string::npos) << Utf16ToUtf8(line);
  }
  EXPECT_EQ(server.SessionCount(), 1u);
}

// A login with one field too short, and the trigger that field should fire.
struct LengthCase {
  std::u16string_view user;
  std::u16string_view password;
  ServerTrigger trigger;
};

class LoginLength : public Login, public ::testing::WithParamInterface<LengthCase> {};

// Both length triggers are set to different scripts, so the reply shows which check fired. The
// reply is exactly that script, and no session is created.
TEST_P(LoginLength, ShortFieldGetsItsTriggerAndNoSession) {
  SetTrigger(ServerTrigger::kUserLength, u"UserTooShort()");
  SetTrigger(ServerTrigger::kPassLength, u"PassTooShort()");
  const std::u16string expected = server.Trigger(GetParam().trigger);
  EXPECT_EQ(Exchange(alice, LoginRequest(0, 1, GetParam().user, GetParam().password)),
            testing::ServerScript(expected));
  EXPECT_EQ(server.SessionCount(), 0u);
}

// "abc" is short as a name and "abcd" as a password. The six-unit name is judged by its four
// non-zero units.
INSTANTIATE_TEST_SUITE_P(Table, LoginLength,
                         ::testing::Values(LengthCase{u"abc", u"secret1", ServerTrigger::kUserLength},
                                           LengthCase{u"alice1", u"abcd", ServerTrigger::kPassLength},
                                           // zero units inside a field do not count
                                           LengthCase{std::u16string_view(u"ab\0\0cd", 6),
                                                      u"secret1", ServerTrigger::kUserLength}));

// The second login gets a new uid but keeps the public uid, and the count stays at one. Alice's
// old uid then answers Invalid() while bob's uid is kept alive.
TEST_F(Login, SameNameAndPasswordTakesTheSessionOver) {
  SetTrigger(ServerTrigger::kInvalidUid, u"Invalid()");
  const uint32_t first = LogIn(alice, u"alice1", u"secret1");
  ASSERT_NE(first, 0u);
  const uint32_t public_uid = PublicUid(first);
  const uint32_t second = LogIn(bob, u"alice1", u"secret1");
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);
  EXPECT_EQ(PublicUid(second), public_uid);
  EXPECT_EQ(server.SessionCount(), 1u);
  EXPECT_EQ(Exchange(alice, testing::KeepAlive(first)), testing::ServerScript(u"Invalid()"));
  EXPECT_TRUE(KeepsAlive(bob, second));
}

// The refusal leaves the name mapped to alice's uid and her session alive.
TEST_F(Login, KnownNameWithAnotherPasswordIsRefused) {
  SetTrigger(ServerTrigger::kUserNameInUse, u"NameInUse()");
  const uint32_t uid = LogIn(alice, u"alice1", u"secret1");
  ASSERT_NE(uid, 0u);
  EXPECT_EQ(Exchange(bob, LoginRequest(0, 1, u"alice1", u"guess12")),
            testing::ServerScript(u"NameInUse()"));
  EXPECT_EQ(server.UidByUserName(u"alice1"), uid);
  EXPECT_TRUE(KeepsAlive(alice, uid));
}

// Names that share a channel key are still different users.
TEST_F(Login, NamesWithTheSameHashAreDifferentSessions) {
  // Both logins must succeed and make separate sessions.
  const uint32_t ab = LogIn(alice, u"abxxxx", u"secret1");
  const uint32_t other = LogIn(bob, u"b`xxxx", u"secret2");
  ASSERT_NE(ab, 0u);
  ASSERT_NE(other, 0u);
  EXPECT_EQ(server.SessionCount(), 2u);
  EXPECT_TRUE(KeepsAlive(alice, ab));
}

// Mode two answers every login with the user-and-password trigger and creates no session.
TEST_F(Login, ModeTwoRefusesEveryLogin) {
  server.SetAuthMode(2);
  SetTrigger(ServerTrigger::kUserAndPass, u"Unknown()");
  EXPECT_EQ(Exchange(alice, LoginRequest(0, 1, u"alice1", u"secret1")),
            testing::ServerScript(u"Unknown()"));
  EXPECT_EQ(server.SessionCount(), 0u);
}

// In mode zero the second login, under another name, takes the single session, so the first uid
// answers Invalid().
TEST_F(Login, ModeZeroSharesOneSessionWhateverTheName) {
  server.SetAuthMode(0);
  SetTrigger(ServerTrigger::kInvalidUid, u"Invalid()");
  const uint32_t first = LogIn(alice, u"a", u"");
  const uint32_t second = LogIn(bob, u"someone else", u"x");
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(server.SessionCount(), 1u);
  EXPECT_EQ(Exchange(alice, testing::KeepAlive(first)), testing::ServerScript(u"Invalid()"));
}

TEST_F(Login, TriggersRunAfterLogin) {
  SetTrigger(ServerTrigger::kAuthClientSide, u"Welcome()");
  SetTrigger(ServerTrigger::kAuthServerSide, u"Log(logged in) SendScriptToClient(0,Hello())");
  // One datagram carries the login reply, the client-side trigger's script, the script sent by the
  // server-side trigger, and last the acknowledgement.
  const std::vector<uint8_t> reply = Exchange(alice, LoginRequest(0, 1, u"alice1", u"secret1"));
  const uint32_t uid = UidOf(reply);
  // The trusted server-side trigger may send; its script is queued unreliably.
  EXPECT_EQ(reply, testing::Concat({testing::LoginReply(uid, 1, kRate, 2048),
                                     testing::ServerScript(u"Welcome()", 2),
                                     testing::ServerScript(u"Hello()"), testing::Ack(uid, 1)}));
  EXPECT_TRUE(log.Contains(u"logged in"));
}

// Twenty sessions are created directly. After sorting, std::unique returns end() only when no two
// uids are equal.
TEST_F(Login, UidsAreNonZeroDistinctAndNotThePublicUid) {
  std::vector<uint32_t> uids;
  for (int i = 0; i < 20; ++i) {
    const uint32_t uid = server.CreateSession(u"user" + FormatInt(i), UdpSink::Loopback(1), false);
    ASSERT_NE(uid, 0u);
    EXPECT_NE(PublicUid(uid), uid);
    EXPECT_NE(PublicUid(uid), 0u);
    uids.push_back(uid);
  }
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(std::unique(uids.begin(), uids.end()), uids.end());
}

}  // namespace
}  // namespace zy
