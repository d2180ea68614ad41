// The server's datagram reader on loopback: scripts from a session, unknown
// uids, messages from another address, duplicates, several messages in a
// datagram, malformed input, and sessions that stay silent.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/random.hpp"
#include "server/server_fixture.hpp"

namespace zy {
namespace {

using testing::Ack;
using testing::ClientScript;
using testing::Concat;
using testing::KeepAlive;
using testing::LoginRequest;
using testing::ServerFixture;
using testing::ServerScript;
using testing::UdpSink;
using testing::WireFixture;

// Every reader test starts with alice logged in and Invalid() as the invalid-uid trigger.
class Reader : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    SetTrigger(ServerTrigger::kInvalidUid, u"Invalid()");
    uid = LogIn(alice, u"alice1", u"secret1");
    ASSERT_NE(uid, 0u);
  }
  // Counts whole lines that are equal to `line`, unlike log.Contains, so a script that ran twice
  // is detected.
  size_t Count(std::u16string_view line) {
    const auto lines = log.Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
  uint32_t uid = 0;
};

// The repeat with sequence 2 is acknowledged again but not run again: the line appears once.
TEST_F(Reader, ScriptRunsOnceAndIsAcknowledgedEachTime) {
  EXPECT_EQ(Exchange(alice, ClientScript(uid, 2, u"Log(hello)")), Ack(uid, 2));
  EXPECT_EQ(Exchange(alice, ClientScript(uid, 2, u"Log(hello)")), Ack(uid, 2));
  EXPECT_EQ(Count(u"Log from client alice1: hello"), 1u);
}

TEST_F(Reader, MessagesOfOneDatagramRunInOrder) {
  const auto datagram = Concat({ClientScript(uid, 2, u"Log(a)"), ClientScript(uid, 3, u"Log(b)"),
                                KeepAlive(uid)});
  // The reply is exactly the two acknowledgements in order. The line for b must directly follow
  // the one for a.
  EXPECT_EQ(Exchange(alice, datagram), Concat({Ack(uid, 2), Ack(uid, 3)}));
  const auto lines = log.Lines();
  const auto a = std::find(lines.begin(), lines.end(), u"Log from client alice1: a");
  ASSERT_NE(a, lines.end());
  EXPECT_EQ(*(a + 1), u"Log from client alice1: b");
}

TEST_F(Reader, NarrowScriptIsWidened) {
  // The byte after the length is 1 here, not the 2 ClientScript writes, and the six text units are
  // single bytes. Sequence 0 gets no acknowledgement, so the reply is a keep-alive.
  const auto datagram = WireFixture().Header(uid, 103, 0).U16(6).U8(1).U8(0).Raw(
      {'L', 'o', 'g', '(', 'n', ')'}).bytes;
  EXPECT_EQ(Exchange(alice, datagram), KeepAlive(uid));
  EXPECT_TRUE(log.Contains(u"Log from client alice1: n"));
}

TEST_F(Reader, ScriptAnswerReachesTheClient) {
  // The command sent to the client arrives as RunMacro with the same arguments.
  EXPECT_EQ(Exchange(alice, ClientScript(uid, 0, u"SendCmdToClient(0,Greet,x)")),
            ServerScript(u"RunMacro(Greet,x)"));
}

TEST_F(Reader, UnknownUidGetsInvalidUidAndNoKeepAlive) {
  // uid + 1 belongs to no session, so only the invalid-uid script comes back.
  EXPECT_EQ(Exchange(bob, ClientScript(uid + 1, 0, u"Log(x)")), ServerScript(u"Invalid()"));
}

TEST_F(Reader, MessageFromAnotherAddressIsRefusedAndTouchesNothing) {
  // Alice's uid sent from bob's address: both the script and the acknowledgement are refused.
  bob.SendTo(Port(), ClientScript(uid, 2, u"Log(stolen)"));
  bob.SendTo(Port(), Ack(uid, 1));
  EXPECT_EQ(Exchange(bob, KeepAlive(0)), ServerScript(u"Invalid()"));  // both were handled
  EXPECT_FALSE(log.Contains(u"Log from client alice1: stolen"));
  EXPECT_TRUE(log.AnyStartsWith(u"SERVER message refused, the sender is not the session's address:"));
  // Sequence 2 was not recorded as seen: the owner's script with it runs.
  EXPECT_EQ(Exchange(alice, ClientScript(uid, 2, u"Log(mine)")), Ack(uid, 2));
  EXPECT_TRUE(log.Contains(u"Log from client alice1: mine"));
}

TEST_F(Reader, UnknownTypeEndsTheDatagram) {
  // Type 105 stops parsing, so the script after it in the same datagram never runs.
  const auto datagram = Concat({WireFixture().Header(uid, 105, 0).bytes, ClientScript(uid, 0, u"Log(after)")});
  EXPECT_EQ(Exchange(alice, datagram), KeepAlive(uid));
  EXPECT_TRUE(log.Contains(u"*******SERVER INDEXING ERROR ON PARSE"));
  EXPECT_FALSE(log.Contains(u"after"));
}

// A cut-short login carries only part of its fields: it must not be read
// with what an earlier datagram left in the receive buffer.
TEST_F(Reader, CutShortLoginIsRefused) {
  // The whole login from bob succeeds (a 28-byte reply), so mallory already has a session. That is
  // why two sessions remain at the end.
  EXPECT_EQ(Exchange(bob, LoginRequest(0, 1, u"mallory", u"secret1")).size(), 28u);
  auto cut = LoginRequest(0, 1, u"mallory", u"secret1");
  // 60 of the 104 bytes.
  cut.resize(60);
  bob.SendTo(Port(), cut);
  EXPECT_EQ(Exchange(bob, KeepAlive(0)), ServerScript(u"Invalid()"));
  EXPECT_TRUE(log.Contains(u"SERVER message cut short, rest of datagram ignored, type 101"));
  // Still two: the cut login created nothing new.
  EXPECT_EQ(server.SessionCount(), 2u);
}

TEST_F(Reader, CutShortScriptIsNotRun) {
  auto cut = ClientScript(uid, 2, u"Log(cut)");
  // Dropping two bytes removes the last text unit.
  cut.resize(cut.size() - 2);
  EXPECT_EQ(Exchange(alice, cut), KeepAlive(uid));
  EXPECT_FALSE(log.Contains(u"cut"));
  // Sequence 2 is acknowledged, so the cut script did not leave the server in a state that stops
  // the whole one from being answered.
  EXPECT_EQ(Exchange(alice, ClientScript(uid, 2, u"Log(whole)")), Ack(uid, 2));
}

// With a 60000 ms timeout, exactly 60000 ms of silence keeps the session and one more millisecond
// removes it, with its log line.
TEST_F(Reader, SilentSessionIsRemoved) {
  server.SetSessionTimeoutMs(60000);
  clock.Advance(60000);
  server.RemoveSilentSessions();
  EXPECT_EQ(server.SessionCount(), 1u);
  clock.Advance(1);
  server.RemoveSilentSessions();
  EXPECT_EQ(server.SessionCount(), 0u);
  EXPECT_TRUE(log.Contains(u"ZyServer session silent too long, removed, user:alice1"));
}

// Three kinds of datagram: random bytes of length 0 to 119, a login cut to 0 to 103 bytes, or
// alice's uid with sequence 7 trimmed by 0 to 3 bytes. Since bob sends all of them, the last kind
// comes from the wrong address.
std::vector<uint8_t> Malformed(ZyRandom& random, uint32_t uid) {
  std::vector<uint8_t> bytes(static_cast<size_t>(random.Next() % 120));
  for (auto& b : bytes) b = static_cast<uint8_t>(random.Next());
  // Random bytes that would read as a type-101 message get type 1 instead, so none of them logs
  // in.
  if (bytes.size() >= 6 && bytes[4] == 101 && bytes[5] == 0) bytes[4] = 1;  // no logins
  switch (random.Next() % 3) {
    case 0: return bytes;
    case 1: {  // a cut-short login
      auto login = LoginRequest(0, 1, u"flooder", u"secret1");
      login.resize(static_cast<size_t>(random.Next() % 104));
      return login;
    }
    default:  // a known uid from the wrong address, sometimes cut short
      auto script = ClientScript(uid, 7, u"Log(flood)");
      script.resize(script.size() - static_cast<size_t>(random.Next() % 4));
      return script;
  }
}

TEST_F(Reader, ManyMalformedDatagramsChangeNothing) {
  // A fixed seed makes the 100000 datagrams the same on every run.
  ZyRandom random(7);
  // In batches the socket's buffer holds, each followed by the owner's
  // keep-alive, so nothing is lost to a full buffer.
  for (int batch = 0; batch < 1000; ++batch) {
    for (int i = 0; i < 100; ++i) bob.SendTo(Port(), Malformed(random, uid));
    ASSERT_TRUE(KeepsAlive(alice, uid)) << batch;
  }
  // Discards bob's unread replies so they cannot be mistaken for later answers.
  bob.Drain();
  // The flood's sequence-7 scripts came from bob and were not recorded, so alice's own sequence 7
  // still runs.
  EXPECT_EQ(Exchange(alice, ClientScript(uid, 7, u"Log(served)")), Ack(uid, 7));
  EXPECT_TRUE(log.Contains(u"Log from client alice1: served"));
  EXPECT_FALSE(log.Contains(u"Log from client alice1: flood"));
  EXPECT_EQ(server.SessionCount(), 1u);
  bob.Drain();
  // Bob can still log in after the flood.
  EXPECT_NE(LogIn(bob, u"latecomer", u"secret2"), 0u);
}

}  // namespace
}  // namespace zy
