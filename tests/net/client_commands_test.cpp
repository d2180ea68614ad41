// The client and binary block commands through a command processor: their
// argument rules, log lines, the texts they send, and the readers' offsets.
#include <gtest/gtest.h>

#include "net/binary_commands.hpp"
#include "net/client_commands.hpp"
#include "net/client_db.hpp"
#include "net/compressed_matrix.hpp"
#include "net/udp_sink.hpp"
#include "platform/text.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// A command processor with the client and binary block commands registered against one client
// database. It runs on a fake clock starting at 50000 and on manual command clocks. A UdpSink on
// loopback stands in as the server, and every log line is captured for the checks.
class NetCommands : public ::testing::Test {
 protected:
  NetCommands() {
    RegisterClientCommands(processor, clients, clock);
    RegisterBinaryCommands(processor);
  }
  void Run(std::u16string_view text) { processor.RunText(text); }
  std::u16string Connect(std::u16string_view name) {
    return u"ConnectToServer(" + std::u16string(name) + u",0," + FormatInt(server.Port()) +
           u",1,2048,127.0.0.1,127.0.0.1)";
  }
  DynValueSystem& Values() { return processor.DynValues(); }

  testing::CapturedLog log;
  FakeClock clock{50000};
  ManualCommandClocks clocks;
  // Declared after clocks and clock because it is built from them. Members are constructed in
  // declaration order, so moving it above them would hand it unconstructed objects.
  ZyCommandProcessor processor{clocks, clock};
  testing::UdpSink server;
  ZyClientDB clients;
};

// A second connect under the same name still leaves one entry in the database, and the client
// found afterwards is enabled.
TEST_F(NetCommands, ConnectToServerTwiceWithOneNameLeavesTheSecond) {
  Run(Connect(u"c"));
  ZyClient* first = clients.Find(u"c");
  ASSERT_NE(first, nullptr);
  Run(Connect(u"c"));
  EXPECT_EQ(clients.Count(), 1u);
  ASSERT_NE(clients.Find(u"c"), nullptr);
  EXPECT_TRUE(clients.Find(u"c")->Enabled());
}

// Each command given too few or too many arguments logs exactly one line naming the count it got,
// and none of them creates a client. The prefixes differ from command to command ("**", an extra
// space, no prefix at all), so each line is matched in full.
TEST_F(NetCommands, ArgumentCountsAreChecked) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"ConnectToServer(a,1,2,1,2048)",
       u"ProcessPendingCommands-CMD_ConnectToServer incorrect parameter count: 5"},
      {u"ConnectToServer(a,1,2,1,2048,127.0.0.1,127.0.0.1,x)",
       u"ProcessPendingCommands-CMD_ConnectToServer incorrect parameter count: 8"},
      {u"StartClient(a,b)", u"ProcessPendingCommands-CMD_StartClient incorrect parameter count**: 2"},
      {u"StartClient(a,b,c,d)",
       u"ProcessPendingCommands-CMD_StartClient incorrect parameter count**: 4"},
      {u"SendScriptToServer(a,1)",
       u"ProcessPendingCommands-CMD_SendScriptToServer incorrect parameter count: 2"},
      {u"SendCmdToSvr(a,1)", u"ProcessPendingCommands-CMD_SendCmdToSvr incorrect parameter count: 2"},
      {u"ClientPingToDyn(a)", u"ProcessPendingCommands- ClientPingToDyn incorrect parameter count: 1"},
      {u"ClientTimeTillSendToDyn(a)", u"ClientTimeTillSendToDyn incorrect parameter count: 1"},
      {u"GetIntFromBinary(a,b)", u"ProcessPendingCommands- GetIntFromBinary incorrect parameter count: 2"},
  };
  for (const auto& [text, line] : cases) {
    // The log is cleared per case so that each comparison sees only that command's line. The UTF-8
    // text streamed after the check names the failing case.
    log.Clear();
    Run(text);
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{std::u16string(line)}) << Utf16ToUtf8(text);
  }
  EXPECT_EQ(clients.Count(), 0u);
}

// No client "zz" was ever connected, so each command logs that it cannot resolve its first
// argument, with the name it was given.
TEST_F(NetCommands, UnknownClientIsNamedByEachCommand) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"StartClient(zz)", u"ProcessPendingCommands-CMD_StartClient cannot find client connection param 1::zz"},
      {u"SendScriptToServer(zz,1,x)",
       u"ProcessPendingCommands-CMD_SendScriptToServer cannot find client connection param 1::zz"},
      {u"SendCmdToSvr(zz,1,m)", u"ProcessPendingCommands-CMD_SendCmdToSvr cannot find client connection param 1::zz"},
      {u"SetAttributeOnServer(zz,1,a)",
       u"ProcessPendingCommands-CMD_SetAttributeOnServer cannot find client connection param 1::zz"},
      {u"ClientPingToDyn(zz,v)", u"ProcessPendingCommands- ClientPingToDyn cannot find client connection param 1::zz"},
      {u"ClientCommRateToDyn(zz,v)",
       u"ProcessPendingCommands- ClientCommRateToDyn cannot find client connection param 1::zz"},
      {u"ClientTimeTillSendToDyn(zz,v)",
       u"ProcessPendingCommands-ClientTimeTillSendToDyn cannot find client connection param 1::zz"},
      {u"ClientSetConnectTimeout(zz,s)",
       u"ProcessPendingCommands-CMD_ClientSetConnectTimeout cannot find client connection param 1::zz"},
      {u"CLIENTLastCommDurationToDyn(zz,v)",
       u"ProcessPendingCommands-CMD_CLIENTLastCommDurationToDyn cannot find client connection param 1::zz"},
  };
  for (const auto& [text, line] : cases) {
    log.Clear();
    Run(text);
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{std::u16string(line)}) << Utf16ToUtf8(text);
  }
}

// One text runs three commands in order. Flag 1 queues on the reliable list and flag 0 on the
// unreliable one, which gives two reliable messages (SendCmdToSvr, SendScriptToServer) and one
// unreliable message.
TEST_F(NetCommands, SendCmdToSvrSendsARunMacroCallReliably) {
  Run(Connect(u"c"));
  Run(u"SendCmdToSvr(c,1,Greet,a,b) SetAttributeOnServer(c,0,hp,10) SendScriptToServer(c,1,Hi)");
  ZyClient& client = *clients.Find(u"c");
  ASSERT_EQ(client.ReliableOut().Count(), 2u);
  ASSERT_EQ(client.UnreliableOut().Count(), 1u);
  // Skips the 12 bytes before the text and reads little-endian 16-bit units while a whole pair
  // remains. For example, bytes 0x52,0x00 give u'R'.
  auto text_of = [](const QueuedMessage& m) {
    std::u16string text;
    for (size_t i = 12; i + 1 < m.bytes.size(); i += 2) text += char16_t(m.bytes[i] | (m.bytes[i + 1] << 8));
    return text;
  };
  // SendCmdToSvr wraps the macro name and its arguments in a RunMacro call. SetAttributeOnServer
  // becomes SetClientAttributeValue(name,value), and SendScriptToServer sends its text unchanged.
  EXPECT_EQ(text_of(client.ReliableOut().Messages()[0]), u"RunMacro(Greet,a,b)");
  EXPECT_EQ(text_of(client.UnreliableOut().Messages()[0]), u"SetClientAttributeValue(hp,10)");
  EXPECT_EQ(text_of(client.ReliableOut().Messages()[1]), u"Hi");
}

TEST_F(NetCommands, FullListIsReportedAndTheMessageDropped) {
  Run(Connect(u"c"));
  // Thirty-one reliable sends are taken without a failure line.
  for (int i = 0; i < 31; ++i) Run(u"SendScriptToServer(c,1,x)");
  EXPECT_FALSE(log.AnyStartsWith(u"ProcessPendingCommands-CMD_SendScriptToServer SendScriptToServer failed"));
  // The 32nd send, and a SendCmdToSvr after it, are both refused. Each logs the client name under
  // the text "SendScriptToServer failed", so a SendCmdToSvr failure is reported with that wording
  // too.
  Run(u"SendScriptToServer(c,1,x) SendCmdToSvr(c,1,m)");
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_SendScriptToServer SendScriptToServer failed::c"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_SendCmdToSvr SendScriptToServer failed::c"));
}

TEST_F(NetCommands, TimingReadersFillDynamicValues) {
  Run(Connect(u"c"));
  Run(u"AddDynInt(rate,0) AddDynInt(ping,0) AddDynInt(till,0) AddDynInt(avail,0)");
  Run(u"ClientCommRateToDyn(c,rate) ClientPingToDyn(c,ping) NetworkConnectionAvail(avail)");
  int32_t value = 0;
  ASSERT_TRUE(Values().GetInt(u"rate", value));
  // A freshly connected client reads a rate of 1500 and a ping of 999, and NetworkConnectionAvail
  // writes 1.
  EXPECT_EQ(value, 1500);
  ASSERT_TRUE(Values().GetInt(u"ping", value));
  EXPECT_EQ(value, 999);
  ASSERT_TRUE(Values().GetInt(u"avail", value));
  EXPECT_EQ(value, 1);
  Run(u"ClientManualSendCycle(c)");
  clock.Advance(2000);
  Run(u"ClientTimeTillSendToDyn(c,till)");
  ASSERT_TRUE(Values().GetInt(u"till", value));
  // The manual cycle restarts the countdown at the rate of 1500. After 2000 ms the result is 1500
  // - 2000 = -500, so an overdue send shows as a negative value.
  EXPECT_EQ(value, -500);
  Run(u"ClientPingToDyn(c,missing)");
  // A target value that does not exist is named in the log rather than created.
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands- ClientPingToDyn setvalue cannot find id::missing"));
}

TEST_F(NetCommands, StartClientWithOneArgumentSendsEmptyLoginFields) {
  Run(Connect(u"c"));
  Run(u"StartClient(c)");
  EXPECT_TRUE(log.Contains(u"Client started::c"));
  const auto datagram = server.Receive(3000);
  ASSERT_TRUE(datagram);
  // The login still goes out: 104 bytes in all, with the 96 after the first 8 all zero, so the
  // fields StartClient was not given are sent empty.
  ASSERT_EQ(datagram->size(), 104u);
  EXPECT_EQ(std::vector<uint8_t>(datagram->begin() + 8, datagram->end()), std::vector<uint8_t>(96, 0));
}

TEST_F(NetCommands, BindFailureLeavesAClientThatCannotStart) {
  Run(u"ConnectToServer(c,0,9,1,2048,127.0.0.1,300.1.1.1)");
  EXPECT_TRUE(log.Contains(u"Error:Client cannot connect::c"));
  EXPECT_TRUE(log.Contains(u"UDP Connection Failed to Bind to ip and port::300.1.1.1:0"));
  ASSERT_NE(clients.Find(u"c"), nullptr);
  Run(u"StartClient(c,u,p)");
  EXPECT_TRUE(log.Contains(u"UDP Start() failed because connection was not enabled"));
  EXPECT_TRUE(log.Contains(u"Client failed to start::c"));
}

TEST_F(NetCommands, PortsOutOfRangeAreRefused) {
  // 70000 is above 65535, the largest 16-bit port, so the command is refused before any client is
  // created.
  Run(u"ConnectToServer(c,70000,9,1,2048,127.0.0.1)");
  EXPECT_TRUE(log.Contains(u"ConnectToServer port out of range::70000"));
  EXPECT_EQ(clients.Count(), 0u);
}

class BinaryCommands : public NetCommands {
 protected:
  // Every binary test starts from the same 8-byte value "bin" and from int values off and out,
  // both 0.
  void SetUp() override {
    Values().AddBinary(u"bin", {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
    Values().AddInt(u"off", 0);
    Values().AddInt(u"out", 0);
  }
  int32_t Int(std::u16string_view name) {
    // Starts from -12345 so that a read which leaves v untouched cannot pass for the 0 the tests
    // expect.
    int32_t v = -12345;
    Values().GetInt(name, v);
    return v;
  }
};

TEST_F(BinaryCommands, IntegersAdvanceTheOffset) {
  Values().SetFromInt(u"off", 4);
  // Reading at offset 4 consumes bytes 4 to 7 and moves off to 8. Those bytes read as -2 when
  // signed.
  Run(u"GetIntFromBinary(bin,off,out)");
  EXPECT_EQ(Int(u"off"), 8);
  EXPECT_EQ(Int(u"out"), -2);
  Values().AddUInt(u"u", 0);
  Values().SetFromInt(u"off", 4);
  Run(u"GetUIntFromBinary(bin,off,u)");
  std::u16string text;
  Values().GetValue(u"u", text);
  // Read unsigned, the same four bytes print as 4294967294, which is 2^32 - 2.
  EXPECT_EQ(text, u"4294967294");
}

TEST_F(BinaryCommands, OverrunAndNegativeOffsetsChangeNothing) {
  // In the 8-byte buffer, offset 5 would need bytes 5 to 8, one past the end. Negative offsets and
  // the largest int32 are refused as well. In every case off and out keep their values, and one
  // overrun line names the offset.
  for (int32_t offset : {5, -1, -4, 2147483647}) {
    log.Clear();
    Values().SetFromInt(u"off", offset);
    Run(u"GetIntFromBinary(bin,off,out)");
    EXPECT_EQ(Int(u"off"), offset);
    EXPECT_EQ(Int(u"out"), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{
                               u"GetIntFromBinary m_dynValueSystem.GetValue overrun will not process "
                               u"this command: " + FormatInt(offset)});
  }
}

TEST_F(BinaryCommands, MissingOrWrongValuesAreNamed) {
  Values().AddString(u"text", u"x");
  // Each failure names what was wrong. The cases are a missing binary, a string given where a
  // binary is read, a missing offset value, and a matrix read at offset 0 of the 8-byte buffer.
  // The matrix read overruns because the compressed form is 20 bytes, as the next test shows.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"GetIntFromBinary(none,off,out)", u"ProcessPendingCommands- GetIntFromBinary cannot find dyn binary holder::none"},
      {u"GetUIntFromBinary(text,off,out)", u"ProcessPendingCommands- GetUIntFromBinary improper type: 5"},
      {u"GetIntFromBinary(bin,nooff,out)", u"GetIntFromBinary m_dynValueSystem.GetValue cannot find id::nooff"},
      {u"GetCmprsdMatrixFromBinary(bin,off,m)",
       u"GetCmprsdMatrixFromBinary m_dynValueSystem.GetValue overrun will not process this command: 0"},
  };
  for (const auto& [text, line] : cases) {
    log.Clear();
    Run(text);
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{std::u16string(line)}) << Utf16ToUtf8(text);
  }
}

TEST_F(BinaryCommands, CompressedMatrixIsExpandedIntoTheTarget) {
  DynMatrix moved = kIdentityMatrix;
  moved[12] = 7.0f;
  const CompressedMatrix bytes = CompressMatrix(moved);
  std::vector<uint8_t> data = {0xAA, 0xBB};
  data.insert(data.end(), bytes.begin(), bytes.end());
  Values().AddBinary(u"bin", data);
  Values().AddMatrix(u"m", {});
  // The two leading bytes place the matrix at offset 2.
  Values().SetFromInt(u"off", 2);
  Run(u"GetCmprsdMatrixFromBinary(bin,off,m)");
  // off moves from 2 to 22, so the compressed form takes 20 bytes. It expands back to exactly the
  // matrix that was compressed, identity with element 12 set to 7.
  EXPECT_EQ(Int(u"off"), 22);
  DynMatrix read{};
  ASSERT_TRUE(Values().GetMatrix(u"m", read));
  EXPECT_EQ(read, moved);
  Values().SetFromInt(u"off", 2);
  Run(u"GetCmprsdMatrixFromBinary(bin,off,nomatrix)");
  // An unknown target matrix is named in the log, not created.
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands- GetCmprsdMatrixFromBinary setvalue cannot find id::nomatrix"));
}

TEST_F(BinaryCommands, AddBinaryTakesThePayloadAndZeroBytesGiveAnEmptyValue) {
  const uint8_t payload[] = {5, 6, 7};
  PostOptions options;
  options.payload = payload;
  // The payload given with the post is copied into the new value. The second post has none, yet it
  // still creates a DYN_BINARY value, which is empty.
  processor.PostCommandText(u"AddBinary(got)", options);
  processor.PostCommandText(u"AddBinary(none)");
  processor.ProcessPendingCommands(10);
  ASSERT_NE(Values().GetByName(u"got"), nullptr);
  EXPECT_EQ(Values().GetByName(u"got")->binary, (std::vector<uint8_t>{5, 6, 7}));
  ASSERT_NE(Values().GetByName(u"none"), nullptr);
  EXPECT_EQ(Values().GetByName(u"none")->type, DYN_BINARY);
  EXPECT_TRUE(Values().GetByName(u"none")->binary.empty());
}

}  // namespace
}  // namespace zy
