// Group commands: BroadcastText and BroadcastScript reach the sessions of a
// channel whose attribute matches, within a range when one is given, over
// loopback; SendClientBinaryStream and BinaryStreamToDyn build whole
// records, checked against bytes written here from the layout.
#include <gtest/gtest.h>

#include <bit>

#include "platform/text.hpp"
#include "server/server_fixture.hpp"
#include "server/server_script_context.hpp"
#include "server/session_snapshot.hpp"

namespace zy {
namespace {

using testing::BinaryBlock;
using testing::KeepAlive;
using testing::ServerFixture;
using testing::ServerScript;
using testing::UdpSink;
using testing::WireFixture;

// There are four sessions: ann (x=0), bob (x=10) and cat (x=10.5) on team red, and dan (x=1) on
// blue. The log is cleared afterwards so each test sees only its own lines.
class BroadcastTest : public ServerFixture {
 protected:
  void SetUp() override {
    server.Definitions().Add(u"team", u"Indexed", u"", u"", false);
    ServerFixture::SetUp();
    ann = Join(u"ann", alice, u"red", 0);
    bob_uid = Join(u"bob", bob, u"red", 10);  // exactly at the range
    cat = Join(u"cat", carol, u"red", 10.5f);
    dan = Join(u"dan", dave, u"blue", 1);
    log.Clear();
  }
  // A session on the x axis at `x`, in `team`.
  uint32_t Join(std::u16string_view user, UdpSink& sink, std::u16string_view team, float x) {
    // The session answers the sink's loopback port. The script gives it a team and a pos matrix
    // facing (0,0,-1) with up (0,1,0) at (x,0,0), the same layout that MatrixAndPuid encodes.
    const uint32_t uid = server.CreateSession(user, UdpSink::Loopback(sink.Port()), false);
    context.ProcessScript(uid,
                          u"SetClientAttributeValue(team," + std::u16string(team) +
                              u") AddClientAttribute(pos,,,,) "
                              u"SetClientAttributeMatrix(pos,0,0,-1,0,1,0," +
                              FloatText(x) + u",0,0)",
                          true);
    return uid;
  }
  // std::to_string writes six decimals, so 10.5 becomes "10.500000".
  static std::u16string FloatText(float x) { return Utf8ToUtf16(std::to_string(x)); }
  // Counts the messages waiting in both the guaranteed and the non-guaranteed outbox.
  size_t Queued(uint32_t uid) {
    auto session = server.FindSession(uid);
    return session->guarenteedOutBox.Messages().size() +
           session->nonGuarenteedOutBox.Messages().size();
  }
  // What the server sends the session's client when it next hears from it.
  std::vector<uint8_t> Reply(UdpSink& sink, uint32_t uid) { return Exchange(sink, KeepAlive(uid)); }

  UdpSink carol;
  UdpSink dave;
  ZyServerScriptContext context{server, clock};
  uint32_t ann = 0, bob_uid = 0, cat = 0, dan = 0;
};

// Parentheses in the text become [LB] and [RB], and the ">" prefix is prepended. Only red sessions
// receive the text; dan just gets a keep-alive back. ann, the sender, also has one queued, since
// self is not excluded.
TEST_F(BroadcastTest, TextReachesTheMatchingSessionsOverLoopback) {
  context.ProcessScript(ann, u"BroadcastText(team,red,,>,hi(there),chat)", true);
  const std::u16string script = u"AddTextToList(chat,>hi[LB]there[RB])";
  EXPECT_EQ(Reply(bob, bob_uid), ServerScript(script, 1));
  EXPECT_EQ(Reply(carol, cat), ServerScript(script, 1));
  EXPECT_EQ(Reply(dave, dan), KeepAlive(dan));
  EXPECT_EQ(Queued(ann), 1u);
}

// Holds the range and the exclude-self flag as command text, and the number of messages each
// session should end up with.
struct RangeCase {
  const char16_t* range;
  const char16_t* excludeSelf;
  size_t ann, bob, cat, dan;
};

class BroadcastRange : public BroadcastTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(BroadcastRange, ReachesTheGroupWithinTheRange) {
  context.ProcessScript(ann,
                        std::u16string(u"BroadcastScript(team,red,,Hi(),") + GetParam().range +
                            u",pos,,," + GetParam().excludeSelf + u",1)",
                        true);
  EXPECT_EQ(Queued(ann), GetParam().ann);
  EXPECT_EQ(Queued(bob_uid), GetParam().bob);
  EXPECT_EQ(Queued(cat), GetParam().cat);
  EXPECT_EQ(Queued(dan), GetParam().dan);
}

// A range of 0 reaches all three red sessions. A range of 10 keeps bob, who is exactly 10 away,
// and drops cat at 10.5. An exclude-self of 1 removes ann, and dan on blue never receives
// anything.
INSTANTIATE_TEST_SUITE_P(Table, BroadcastRange,
                         ::testing::Values(RangeCase{u"0", u"0", 1, 1, 1, 0},
                                           RangeCase{u"0", u"1", 0, 1, 1, 0},
                                           RangeCase{u"10", u"0", 1, 1, 0, 0},
                                           RangeCase{u"10", u"1", 0, 1, 0, 0}));

// The first batch is not server side and stops at the restriction. The second reaches each
// command's own failure: an unknown attribute, a missing requestor matrix named gone, and a call
// with only two parameters. No red session gets anything queued.
TEST_F(BroadcastTest, GroupFailuresAreLogged) {
  context.ProcessScript(ann,
                        u"BroadcastText(nope,red,,a,b) BroadcastScript(team,red,,Hi(),5,gone,,,0,1) "
                        u"BroadcastText(a,b) BroadcastText(team,red,,a,b)",
                        false);
  EXPECT_TRUE(log.Contains(u"BroadcastText is restricted to server side calls"));
  context.ProcessScript(ann,
                        u"BroadcastText(nope,red,,a,b) BroadcastScript(team,red,,Hi(),5,gone,,,0,1) "
                        u"BroadcastText(a,b)",
                        true);
  EXPECT_TRUE(log.Contains(u"SVR_BROADCASTTEXT GetAllOnIndex_LOS failed to aquire collection::red"));
  EXPECT_TRUE(
      log.Contains(u"BroadcastScript GetAttribMatrixByName_safe requestorMatrix failed::gone"));
  EXPECT_TRUE(log.Contains(u"SVR_BROADCASTTEXT incorrect parameter count: 2"));
  EXPECT_EQ(Queued(bob_uid), 0u);
}

// A record of the layout ("m", "p") for a session at (x, 0, 0) facing
// (0, 0, -1): forward and up as signed bytes scaled by 127, two unused
// bytes, the position as floats, then the public uid.
void MatrixAndPuid(WireFixture& f, float x, uint32_t public_uid) {
  // 0x81 is -127 as a signed byte, which is the forward z of -1 scaled by 127. The 8 bytes here
  // plus 16 below make each record 24 bytes.
  f.U8(0).U8(0).U8(0x81).U8(0).U8(127).U8(0).Zeros(2);
  f.U32(std::bit_cast<uint32_t>(x)).U32(0).U32(0).U32(public_uid);
}

// Each record holds the pos matrix (m) and the public uid (p). The message is a 24-byte header
// plus one 24-byte record for each red session in range 0, which is three; dan is left out.
TEST_F(BroadcastTest, SnapshotQueuesOneMessageOfWholeRecords) {
  context.ProcessScript(ann, u"SendClientBinaryStream(0,snap,red,team,,,m,pos,p,x)", true);
  WireFixture records;
  // The group is walked newest filing first.
  for (auto [uid, x] : {std::pair{cat, 10.5f}, {bob_uid, 10.0f}, {ann, 0.0f}}) {
    MatrixAndPuid(records, x, server.FindSession(uid)->publicUid);
  }
  auto session = server.FindSession(ann);
  ASSERT_EQ(session->nonGuarenteedOutBox.Messages().size(), 1u);
  const auto& sent = session->nonGuarenteedOutBox.Messages().front().bytes;
  EXPECT_EQ(sent.size(), 24u + 3 * 24u);
  EXPECT_EQ(sent, BinaryBlock(ann, "snap", records.bytes));
}

// The first call aims at a string value, which is what produces the logged SetValue line. Against
// the binary value, range 10 drops cat, and the fields after the matrix add four zero bytes per
// record.
TEST_F(BroadcastTest, SnapshotWithinRangeAndReservedFieldsInADynamicValue) {
  context.ProcessScript(ann, u"AddDynString(b,) BinaryStreamToDyn(10,b,red,team,,,m,pos,f,x)",
                        true);
  // The server's set has no AddBinary: the value is made here.
  context.DynValues().AddBinary(u"b", {});
  context.ProcessScript(ann, u"BinaryStreamToDyn(10,b,red,team,,,m,pos,i,x,q,x)", true);
  WireFixture expected;
  for (auto [uid, x] : {std::pair{bob_uid, 10.0f}, {ann, 0.0f}}) {
    MatrixAndPuid(expected, x, 0);  // the reserved field is four zero bytes
  }
  EXPECT_EQ(context.DynValues().GetByName(u"b")->binary, expected.bytes);
  EXPECT_TRUE(log.Contains(u"BinaryStreamToDyn m_dynValueSystem SetValue::b"));
}

// Without its pos attribute, cat's record is left out whole, so 24 + 2 * 24 bytes are sent and the
// missing name is logged.
TEST_F(BroadcastTest, SessionWithoutTheMatrixAddsNothing) {
  context.ProcessScript(cat, u"DeleteClientAttribute(pos,t,n,k,v)", true);
  context.ProcessScript(ann, u"SendClientBinaryStream(0,snap,red,team,,,m,pos,p,x)", true);
  const auto sent = server.FindSession(ann)->nonGuarenteedOutBox.Messages().front().bytes;
  EXPECT_EQ(sent.size(), 24u + 2 * 24u);
  EXPECT_TRUE(log.Contains(u"SendClientBinaryStream GetMatrixOption_Safe failed::pos"));
}

// out starts as a 24-byte header. A 24-byte record fits under a limit of 73 and brings out to 48.
// A record that would make out reach the limit is refused with kFull. A missing matrix is found
// even after the 'p' field, and out still stays at 48: nothing of a failed record remains.
TEST(SnapshotRecords, ARecordThatWouldReachThePackageSizeIsLeftOut) {
  FakeClock clock;
  ZySession session(clock, 64);
  session.publicUid = 7;
  session.m_attributes.Add({.name = u"pos"}, u"");
  SnapshotLayout layout;
  layout.fields = {{u'm', u"pos"}, {u'p', u""}};
  std::vector<uint8_t> out(24, 0);
  std::u16string missing;
  EXPECT_EQ(AppendSnapshotRecord(session, layout, out, 73, missing), SnapshotRecord::kAdded);
  EXPECT_EQ(out.size(), 48u);
  // 48 + 24 = 72 reaches 72 exactly: left out whole.
  EXPECT_EQ(AppendSnapshotRecord(session, layout, out, 72, missing), SnapshotRecord::kFull);
  EXPECT_EQ(out.size(), 48u);
  layout.fields = {{u'p', u""}, {u'm', u"gone"}};
  EXPECT_EQ(AppendSnapshotRecord(session, layout, out, 1000, missing), SnapshotRecord::kNoMatrix);
  EXPECT_EQ(missing, u"gone");
  EXPECT_EQ(out.size(), 48u);
}

}  // namespace
}  // namespace zy
