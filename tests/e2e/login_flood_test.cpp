// Two zyclient processes on loopback: one hosts a server that registers a
// name at its first login (so every wrong password for it costs a full
// hash), the other is logged in to it. Meanwhile the test floods the server
// with bad logins for that name from a socket of its own, at about 200 a
// second for three seconds; the logged-in client must stay logged in, and
// a script it sends after the flood must reach the server. The test steers
// both processes through script files that each one looks for every
// 100 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/background_client.hpp"
#include "e2e/client_test.hpp"
#include "net/udp_sink.hpp"
#include "net/wire_format.hpp"

namespace zy::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kFloodLogins = 600;
constexpr auto kFloodGap = std::chrono::milliseconds(5);

// Runs `file` every 100 ms once it exists; a file may redefine the macro to
// wait for the next one.
std::string PollFor(const std::string& file) {
  return "DefMacro(poll,RunStartupScript(" + file + ") RunMacro(poll,100))\n";
}

const std::string kFloodHostScript =
    "CreateServer(s1,0,0,2,2048,20,127.0.0.1)\n"
    "SVRSetAuthClientSideScript(s1,Log(welcome s1))\n"
    "SVRSetTrigger(s1,ONINVALID_UID,Log(invalid uid))\n"
    "StartServer(s1)\n"
    "Log(server up)\n" +
    PollFor("quit.scp") + "RunMacro(poll)\n";

std::string ClientScript(const std::string& port) {
  return "ConnectToServer(c1,0," + port + ",1,2048,127.0.0.1,127.0.0.1)\n"
         "ClientSetConnInterruption(c1,Log(connection interrupted))\n"
         "ClientSetConnInterruptionEnd(c1,Log(connection back))\n"
         "StartClient(c1,alice1,secret1)\n" +
         PollFor("after.scp") + "RunMacro(poll)\n";
}

// The script of the client once the flood is over: one reliable script to
// the server, then the wait for the end.
std::string AfterFloodScript() {
  return PollFor("quit.scp") + "SendScriptToServer(c1,1,\"Log(sent after the flood)\")\n";
}

// Written whole under another name first: the client may look at any time.
void WriteScript(const fs::path& folder, const std::string& name, const std::string& text) {
  const fs::path partial = folder / (name + ".part");
  std::ofstream(partial, std::ios::binary) << text;
  fs::rename(partial, folder / name);
}

// "UDP Connection Established, listening on port: N" comes before
// "Server started::s1".
std::string StartedServerPort(const std::vector<std::string>& lines) {
  const std::string listening = "UDP Connection Established, listening on port: ";
  std::string port;
  for (const auto& line : lines) {
    if (line.rfind(listening, 0) == 0) port = line.substr(listening.size());
    if (line == "Server started::s1") return port;
  }
  return {};
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Bad logins for the logged-in name, each answered to the flooder's socket
// (drained as it goes); returns how many were sent.
int Flood(uint16_t server_port) {
  testing::UdpSink flooder;
  std::vector<uint8_t> bad = BuildLoginRequest(0, u"alice1", u"guess12");
  bad[kSequenceOffset] = 1;
  int sent = 0;
  for (; sent < kFloodLogins; ++sent) {
    flooder.SendTo(server_port, bad);
    flooder.Drain();
    std::this_thread::sleep_for(kFloodGap);
  }
  return sent;
}

class LoginFloodTest : public ClientTest {};

TEST_F(LoginFloodTest, LoggedInClientStaysLoggedInThroughAFloodOfBadLogins) {
  BackgroundClient host(kFloodHostScript);
  std::string port;
  ASSERT_TRUE(host.WaitForLog([&](const std::vector<std::string>& lines) {
    port = StartedServerPort(lines);
    return Has(lines, "server up");
  }));
  ASSERT_FALSE(port.empty());
  BackgroundClient client(ClientScript(port));
  ASSERT_TRUE(client.WaitForLog([](const auto& lines) { return Has(lines, "welcome s1"); }));

  EXPECT_EQ(Flood(static_cast<uint16_t>(std::stoi(port))), kFloodLogins);

  WriteScript(client.Folder(), "after.scp", AfterFloodScript());
  EXPECT_TRUE(host.WaitForLog([](const auto& lines) {
    return Has(lines, "Log from client alice1: sent after the flood");
  }));
  WriteScript(client.Folder(), "quit.scp", "QuitApp()\n");
  WriteScript(host.Folder(), "quit.scp", "QuitApp()\n");
  const ClientRun& client_run = client.Finish();
  const ClientRun& host_run = host.Finish();
  EXPECT_EQ(client_run.exitCode, 0) << client_run.log;
  EXPECT_EQ(host_run.exitCode, 0) << host_run.log;

  // The flood reached the server: past the attempt limit, logins are refused.
  EXPECT_TRUE(std::any_of(host_run.logLines.begin(), host_run.logLines.end(), [](const auto& l) {
    return l.rfind("Login refused, too many attempts from", 0) == 0;
  })) << host_run.log;
  // One login, never dropped by the server. With the other core busy the
  // hashes can starve both processes for a moment (the client then logs
  // an interruption), but the server answers again before it gives up.
  EXPECT_EQ(client_run.LineCount("welcome s1"), 1u) << client_run.log;
  EXPECT_EQ(client_run.LineCount("connection back"), client_run.LineCount("connection interrupted"))
      << client_run.log;
  EXPECT_FALSE(client_run.HasLine("invalid uid")) << client_run.log;
  EXPECT_EQ(host_run.log.find("silent too long"), std::string::npos) << host_run.log;
  EXPECT_EQ(host_run.LineCount("Log from client alice1: sent after the flood"), 1u)
      << host_run.log;
  if (!HasFailure()) {
    fs::remove_all(client_run.folder);
    fs::remove_all(host_run.folder);
  }
}

}  // namespace
}  // namespace zy::e2e
