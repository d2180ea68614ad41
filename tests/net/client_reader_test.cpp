// The client's datagram reader against server bytes from the fixture writer:
// framing, the login reply, scripts, binary blocks, acknowledgements, and
// what it refuses.
#include <netinet/in.h>

#include "net/client_fixture.hpp"
#include "net/message_handler.hpp"

namespace zy {
namespace {

using testing::Ack;
using testing::BinaryBlock;
using testing::Concat;
using testing::KeepAlive;
using testing::LoginReply;
using testing::ServerScript;
using testing::WireFixture;

// Uses the shared client fixture unchanged: datagrams go in through Receive, and anything sent
// reaches the sink.
class ClientReader : public testing::ClientFixture {};

TEST_F(ClientReader, LoginReplySetsUidRateAndPackageSize) {
  Receive(LoginReply(kUid, 1, 40, 4096));
  EXPECT_EQ(client.Uid(), kUid);
  EXPECT_EQ(client.BaseRate(), 40u);
  EXPECT_EQ(client.CommRate(), 40u);
  EXPECT_EQ(client.ClientPackageSize(), 4096);
  EXPECT_TRUE(log.Contains(u"Authentication complete, starting client thread::c1"));
  // The reliable reply is acknowledged in the unreliable list.
  ASSERT_EQ(client.UnreliableOut().Count(), 1u);
  EXPECT_EQ(client.UnreliableOut().Messages()[0].bytes, Ack(kUid, 1));
}

// Rates 0, -5 and 9 all give a base of 10, so rates below 10 are raised to 10. Sizes are clamped
// to 64 to 65507: 10 becomes 64 and 100000 becomes 65507. Recent reliables are cleared per case,
// or the repeated sequence number 1 would be filtered as a duplicate.
TEST_F(ClientReader, LoginReplySizesAreClamped) {
  const struct {
    int32_t rate, size;
    uint32_t base;
    int32_t package;
  } cases[] = {{0, 10, 10, 64}, {-5, 100000, 10, 65507}, {9, 65507, 10, 65507}, {10, 64, 10, 64}};
  for (const auto& c : cases) {
    client.RecentReliable().Clear();
    Receive(LoginReply(kUid, 1, c.rate, c.size));
    EXPECT_EQ(client.BaseRate(), c.base) << c.rate;
    EXPECT_EQ(client.ClientPackageSize(), c.package) << c.size;
  }
}

TEST_F(ClientReader, TwoMessagesInOneDatagramRunInOrderCountingTheTerminator) {
  Receive(Concat({ServerScript(u"First()"), ServerScript(u"Second()")}));
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"First()", u"Second()"}));
}

TEST_F(ClientReader, EightBitScriptsAreWidened) {
  // After the header come a 16-bit length of 3, a width of 1 and a zero byte, then three 8-bit
  // characters and a zero terminator. Each character byte becomes one UTF-16 unit.
  Receive(WireFixture().Header(0, 103, 0).U16(3).U8(1).U8(0).U8('A').U8('b').U8(')').U8(0).bytes);
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"Ab)"}));
}

TEST_F(ClientReader, ReliableScriptTwiceRunsOnceAndIsAcknowledgedTwice) {
  LogIn();
  client.UnreliableOut().Empty();
  auto script = ServerScript(u"Once()");
  // Byte 6 holds the sequence number; 7 matches the Ack(kUid, 7) expected below.
  script[6] = 7;
  Receive(script);
  Receive(script);
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"Once()"}));
  // The duplicate is not posted again, but it is acknowledged again, so the second queued
  // acknowledgement is also for 7.
  ASSERT_EQ(client.UnreliableOut().Count(), 2u);
  EXPECT_EQ(client.UnreliableOut().Messages()[1].bytes, Ack(kUid, 7));
}

TEST_F(ClientReader, NoAcknowledgementBeforeLogin) {
  auto script = ServerScript(u"X()");
  script[6] = 3;
  Receive(script);
  // With no login yet the uid is 0, so a reliable script is run but no acknowledgement is queued.
  EXPECT_EQ(client.UnreliableOut().Count(), 0u);
}

TEST_F(ClientReader, AcknowledgementRemovesTheReliableMessage) {
  client.SendScript(u"A()", true);
  client.SendScript(u"B()", true);
  // Reliable scripts are numbered from 1, so acknowledging 1 leaves only the second one.
  Receive(Ack(kUid, 1));
  ASSERT_EQ(client.ReliableOut().Count(), 1u);
  EXPECT_EQ(client.ReliableOut().Messages()[0].sequence, 2);
}

TEST_F(ClientReader, BinaryBlockBecomesAddBinaryWithPayload) {
  // Each block, the empty one included, becomes an AddBinary(name) post carrying its payload; the
  // keep-alive posts nothing.
  Receive(Concat({BinaryBlock(kUid, "pos_1", {9, 8, 7}), BinaryBlock(kUid, "empty", {}), KeepAlive(kUid)}));
  const auto posted = posts.Posted();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].text, u"AddBinary(pos_1)");
  EXPECT_EQ(posted[0].payload, (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(posted[1].text, u"AddBinary(empty)");
  EXPECT_TRUE(posted[1].payload.empty());
}

TEST_F(ClientReader, BinaryBlockLongerThanTheDatagramEndsIt) {
  auto block = BinaryBlock(kUid, "b", {1, 2, 3, 4});
  block[20] = 200;  // claims 200 bytes, 4 follow
  Receive(block);
  EXPECT_TRUE(posts.Posted().empty());
  EXPECT_TRUE(log.Contains(u"ZY_BYTES Binary packet overrun protection, skip processing"));
}

TEST_F(ClientReader, NegativeBinaryLengthIsAnOverrun) {
  auto block = BinaryBlock(kUid, "b", {1, 2});
  // All four length bytes set to 0xFF read as -1. That is treated as an overrun, and the script
  // after it is lost with the rest of the datagram.
  block[20] = block[21] = block[22] = block[23] = 0xFF;
  Receive(Concat({block, ServerScript(u"After()")}));
  EXPECT_TRUE(posts.Posted().empty());
  EXPECT_TRUE(log.Contains(u"ZY_BYTES Binary packet overrun protection, skip processing"));
}

// The name goes into command text: anything but letters, digits and "_"
// would let a server write commands of its own.
TEST_F(ClientReader, BinaryBlockNamesOtherThanLettersDigitsUnderscoreAreRefused) {
  const std::string bad[] = {"a)Quit(", "", "x y", "abc,d", "\xC3\xA9t\xC3\xA9"};
  // A refused name skips only its block: the script after it still runs, once for each of the five
  // names.
  for (const auto& name : bad) Receive(Concat({BinaryBlock(kUid, name, {1}), ServerScript(u"Next()")}));
  auto unterminated = BinaryBlock(kUid, "abcdefghijk", {});
  // Overwriting byte 19 leaves the name field without a terminator, so that block is refused as
  // well.
  unterminated[19] = 'l';
  Receive(unterminated);
  EXPECT_EQ(posts.Texts(), std::vector<std::u16string>(5, u"Next()"));
  EXPECT_TRUE(log.AnyStartsWith(u"ZY_BYTES Binary block name refused:"));
}

TEST_F(ClientReader, UnknownTypeEndsTheDatagram) {
  // Types 105, 1102 and 0 are unknown. Parsing stops at each one, so the script behind it is never
  // posted.
  for (uint16_t type : {105, 102 + 1000, 0}) {
    Receive(Concat({WireFixture().Header(0, type, 0).Zeros(8).bytes, ServerScript(u"Lost()")}));
  }
  EXPECT_TRUE(posts.Posted().empty());
  EXPECT_TRUE(log.Contains(u"*******CLIENT INDEXING ERROR ON PARSE"));
}

// The first datagram is 7 bytes, too short to read. The login reply cut by one byte leaves the uid
// at 0.
TEST_F(ClientReader, ShortAndCutOffMessagesAreNotReadNorRemembered) {
  Receive(std::vector<uint8_t>(7, 0));
  auto reply = LoginReply(kUid, 4, 40, 4096);
  Receive({reply.begin(), reply.end() - 1});
  EXPECT_EQ(client.Uid(), 0u);
  auto script = ServerScript(u"Whole()");
  script[6] = 9;
  Receive({script.begin(), script.end() - 1});  // no terminator: cut off
  EXPECT_TRUE(posts.Posted().empty());
  Receive(reply);
  // The cut-off copies were not remembered, so the whole copies with the same sequence numbers are
  // accepted as new.
  Receive(script);  // the same sequence numbers now count as new
  EXPECT_EQ(client.Uid(), kUid);
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"Whole()"}));
}

TEST_F(ClientReader, ScriptWidthsOtherThanOneAndTwoAreRefused) {
  // A width of 4 is refused, and the rest of the datagram, including the script, is dropped.
  Receive(Concat({WireFixture().Header(0, 103, 0).U16(1).U8(4).U8(0).Zeros(8).bytes,
                  ServerScript(u"Lost()")}));
  EXPECT_TRUE(posts.Posted().empty());
}

TEST_F(ClientReader, DatagramsFromOtherAddressesAreDropped) {
  MessageHandler thread(client.Endpoint(), {});
  // The sender is on loopback at one port above the server, so only the port differs, and that
  // alone is enough for OnDatagram to drop the datagram.
  sockaddr_in stranger = testing::UdpSink::Loopback(uint16_t(server.Port() + 1));
  client.OnDatagram(thread, ServerScript(u"Evil()"), stranger);
  EXPECT_TRUE(posts.Posted().empty());
  client.OnDatagram(thread, ServerScript(u"Good()"), testing::UdpSink::Loopback(server.Port()));
  EXPECT_EQ(posts.Texts(), (std::vector<std::u16string>{u"Good()"}));
}

// The receive thread answers a reliable message itself; the worker (not
// started here) would wait a whole cycle. A datagram without one is not
// answered, or client and server would bounce keep-alives for ever.
TEST_F(ClientReader, OnlyReliableMessagesAreAnsweredAtOnceFromTheReceiveThread) {
  LogIn();
  client.UnreliableOut().Empty();
  MessageHandler thread(client.Endpoint(), {});
  const sockaddr_in from_server = testing::UdpSink::Loopback(server.Port());
  client.OnDatagram(thread, Concat({KeepAlive(kUid), Ack(kUid, 3), ServerScript(u"Plain()")}),
                    from_server);
  auto script = ServerScript(u"Sure()");
  script[6] = 7;
  client.OnDatagram(thread, script, from_server);
  // The first datagram sent is the acknowledgement for 7, so the earlier keep-alive, ack and plain
  // script caused no send. Because the answer went straight out, nothing is left queued for the
  // worker.
  EXPECT_EQ(Sent(), Ack(kUid, 7));
  EXPECT_EQ(client.UnreliableOut().Count(), 0u);
}

}  // namespace
}  // namespace zy
