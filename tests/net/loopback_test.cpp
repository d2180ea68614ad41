// The client against the test peer on loopback: login, scripts both ways,
// a received script running on the thread that processes commands, the
// connection scripts, and a lossy link that loses and repeats nothing.
// Every wait is bounded.
#include <gtest/gtest.h>

#include <thread>

#include "net/client.hpp"
#include "net/client_commands.hpp"
#include "net/client_db.hpp"
#include "net/client_fixture.hpp"
#include "net/test_peer.hpp"
#include "platform/text.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::PeerOptions;
using testing::PostRecorder;
using testing::TestPeer;

// Points the client at the peer's loopback port. connect_timeout is in milliseconds.
ClientSettings To(const TestPeer& peer, uint32_t connect_timeout = 5000) {
  ClientSettings s;
  s.serverIp = u"127.0.0.1";
  s.serverPort = peer.Port();
  s.localIp = u"127.0.0.1";
  s.connectTimeoutMs = connect_timeout;
  return s;
}

// For example, Numbered(u"Up", 3) gives Up(0), Up(1) and Up(2). Distinct texts make any loss,
// repeat or reordering show up when two lists are compared.
std::vector<std::u16string> Numbered(const std::u16string& stem, int count) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(stem + u"(" + FormatInt(i) + u")");
  return texts;
}

TEST(Loopback, ScriptsFromTheServerRunWhenTheMainThreadProcessesCommands) {
  testing::CapturedLog log;
  TestPeer peer;
  ManualCommandClocks clocks;
  ZyCommandProcessor processor(clocks);
  ZyClientDB clients;
  RegisterClientCommands(processor, clients, ProcessClock());
  // Creates the client through the command processor rather than the C++ API. The port is the one
  // the peer bound.
  processor.RunText(u"ConnectToServer(c,0," + FormatInt(peer.Port()) + u",1,2048,127.0.0.1,127.0.0.1)");
  processor.RunText(u"StartClient(c,someone,secret)");
  // The client named c exists in clients once ConnectToServer has run, so dereferencing Find is
  // expected to succeed here.
  ZyClient& client = *clients.Find(u"c");
  // A nonzero uid means the login reply has arrived.
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return client.Uid() != 0; }));
  EXPECT_EQ(peer.LastUser(), u"someone");
  EXPECT_EQ(peer.LastPassword(), u"secret");
  // 20 is the peer's default rate, taken over from the login reply.
  EXPECT_EQ(client.BaseRate(), 20u);

  processor.RunText(u"SendCmdToSvr(c,1,Greet,a,b)");
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return !peer.Scripts().empty(); }));
  // SendCmdToSvr sends the macro name and its arguments as one RunMacro script.
  EXPECT_EQ(peer.Scripts(), std::vector<std::u16string>{u"RunMacro(Greet,a,b)"});

  peer.QueueScript(u"AddDynInt(fromServer,5)", true);
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return processor.Pending().Size() > 0; }));
  // Waiting 100 ms gives a script wrongly run on the receiving thread time to set the value before
  // the check below.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(processor.DynValues().GetByName(u"fromServer"), nullptr) << "ran off the main thread";
  // The queued script runs only here, on the test's own thread.
  processor.ProcessPendingCommands(10);
  int32_t value = 0;
  ASSERT_TRUE(processor.DynValues().GetInt(u"fromServer", value));
  EXPECT_EQ(value, 5);
  // An empty queue after processing shows the reliable script was queued once, even though the
  // peer resends it until it is acknowledged.
  EXPECT_EQ(processor.Pending().Size(), 0u) << "the reliable script was delivered twice";
}

TEST(Loopback, BinaryBlockReachesTheQueueWithItsBytes) {
  TestPeer peer;
  PostRecorder posts;
  ZyClient client(u"c", posts.Poster(), To(peer));
  ASSERT_TRUE(client.StartClient(u"u", u"p"));
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return client.Uid() != 0; }));
  // The peer sends queued data only in answer to a client datagram, so the block arrives with the
  // next reply.
  peer.QueueBinary("state", {1, 2, 3, 4});
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return !posts.Posted().empty(); }));
  EXPECT_EQ(posts.Posted()[0].text, u"AddBinary(state)");
  EXPECT_EQ(posts.Posted()[0].payload, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(Loopback, RecoversAfterTheConnectTimeoutScript) {
  TestPeer peer;
  // A silent peer reads and forgets every datagram, so the login gets no reply.
  peer.SetSilent(true);
  PostRecorder posts;
  ZyClient client(u"c", posts.Poster(), To(peer, 150));
  client.SetConnectTimeoutScript(u"NoServer()");
  ASSERT_TRUE(client.StartClient(u"u", u"p"));
  // The worker cycles every 1500 ms before the login reply.
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return !posts.Texts().empty(); }, 6000));
  // Exactly one NoServer() within the wait shows the timeout script is posted once, not once per
  // cycle.
  EXPECT_EQ(posts.Texts(), std::vector<std::u16string>{u"NoServer()"});
  peer.SetSilent(false);
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return client.Uid() != 0; }, 6000));
  // After the peer answers again, the login succeeds without another timeout script.
  EXPECT_EQ(posts.Texts(), std::vector<std::u16string>{u"NoServer()"});
}

TEST(Loopback, InterruptionAndItsEnd) {
  TestPeer peer;
  PostRecorder posts;
  ZyClient client(u"c", posts.Poster(), To(peer));
  client.SetInterruptionScript(u"Lost()");
  client.SetInterruptionEndScript(u"Back()");
  ASSERT_TRUE(client.StartClient(u"u", u"p"));
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return client.Uid() != 0; }));
  // The time-out unit follows the new base rate from the next datagram on.
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return client.TimeoutUnit() <= 1200; }));
  // Silencing the peer after login is what triggers the interruption script.
  peer.SetSilent(true);
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return !posts.Texts().empty(); }, 8000));
  EXPECT_EQ(posts.Texts(), std::vector<std::u16string>{u"Lost()"});
  peer.SetSilent(false);
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return posts.Texts().size() == 2; }, 8000));
  // Back() is posted once replies resume, and each script is posted exactly once, in order.
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"Lost()", u"Back()"}));
}

// Queues as many as the reliable list takes, then waits for room.
void SendAll(ZyClient& client, const std::vector<std::u16string>& texts) {
  for (const auto& text : texts) {
    // Retries each text until SendScript accepts it, so a full reliable list delays the test
    // instead of failing it.
    ASSERT_TRUE(TestPeer::WaitUntil([&] { return client.SendScript(text, true); }, 10000));
  }
}

TEST(Loopback, LossyLinkLosesAndRepeatsNoReliableMessage) {
  PeerOptions options;
  options.drop = 0.3;
  options.duplicate = 0.2;
  options.reorder = 0.2;
  // The seed fixes the peer's choices to drop, duplicate and hold back datagrams, in both
  // directions.
  options.seed = 12345;
  TestPeer peer(options);
  PostRecorder posts;
  ZyClient client(u"c", posts.Poster(), To(peer));
  ASSERT_TRUE(client.StartClient(u"u", u"p"));
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return client.Uid() != 0; }, 15000));

  const auto up = Numbered(u"Up", 60);
  const auto down = Numbered(u"Down", 40);
  // All 40 scripts are queued at once. The peer sends as many as fit in each reply, then resends
  // them until each is acknowledged.
  for (const auto& text : down) peer.QueueScript(text, true);
  SendAll(client, up);
  // The waits use >=, so any extra copy shows up in the exact comparisons below.
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return peer.Scripts().size() >= up.size(); }, 20000));
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return posts.Texts().size() >= down.size(); }, 20000));
  // Late duplicates would show up now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Exact equality proves that nothing was lost, nothing was repeated and the order was kept.
  EXPECT_EQ(peer.Scripts(), up);
  EXPECT_EQ(posts.Texts(), down);
  EXPECT_GT(peer.Logins(), 0);
}

}  // namespace
}  // namespace zy
