// Two zyclient processes on loopback: one hosts three servers (modes 0, 1
// and 2), the other logs in to them. Logins with the replies and log lines
// of a server without a database, a session taken over by its owner and
// refused to an impostor, scripts both ways, the budget of a client's
// script and a trusted-only command refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "e2e/background_client.hpp"
#include "e2e/client_test.hpp"

namespace zy::e2e {
namespace {

// The server process stays up long enough for the client's whole run.
const char* kServerScript =
    "CreateServer(s0,0,0,1,2048,20,127.0.0.1) SVRSetAuthMode(s0,0)\n"
    "SVRSetAuthClientSideScript(s0,Log(welcome s0))\n"
    "CreateServer(s1,0,0,2,2048,20,127.0.0.1)\n"
    "SVRSetAuthClientSideScript(s1,Log(welcome s1))\n"
    "SVRSetTrigger(s1,ONAUTHFAIL_USERNAME_INUSE,Log(name in use))\n"
    "SVRSetTrigger(s1,ONINVALID_UID,Log(invalid uid))\n"
    "CreateServer(s2,0,0,1,2048,20,127.0.0.1) SVRSetAuthMode(s2,2)\n"
    "SVRSetTrigger(s2,ONAUTHFAIL_USER_AND_PASS,Log(unknown user))\n"
    "StartServer(s0) StartServer(s1) StartServer(s2)\n"
    "Log(servers up)\n"
    "@14000 QuitApp()\n";

// "UDP Connection Established, listening on port: N" comes before each
// "Server started::name".
std::map<std::string, std::string> ServerPorts(const std::vector<std::string>& lines) {
  const std::string listening = "UDP Connection Established, listening on port: ";
  const std::string started = "Server started::";
  std::map<std::string, std::string> ports;
  std::string port;
  for (const auto& line : lines) {
    if (line.rfind(listening, 0) == 0) port = line.substr(listening.size());
    if (line.rfind(started, 0) == 0) ports[line.substr(started.size())] = port;
  }
  return ports;
}

std::string ClientScript(const std::map<std::string, std::string>& ports) {
  auto connect = [&](const std::string& client, const std::string& server) {
    return "ConnectToServer(" + client + ",0," + ports.at(server) +
           ",1,2048,127.0.0.1,127.0.0.1) ";
  };
  const std::string twelve =
      "Log(b1) Log(b2) Log(b3) Log(b4) Log(b5) Log(b6) Log(b7) Log(b8) Log(b9) Log(b10) "
      "Log(b11) Log(b12)";
  return connect("a0", "s0") + "StartClient(a0,anyone,x)\n" +
         connect("a1", "s1") + "StartClient(a1,alice1,secret1)\n" +
         connect("d2", "s2") + "StartClient(d2,alice1,secret1)\n" +
         "DefMacro(Answer,Log(answer ,&ZY_PASS1))\n"
         "@1500 SendScriptToServer(a1,1,\"Log(client script ran on server) "
         "SendCmdToClient(1,Answer,0,42)\")\n"
         "@1600 SendScriptToServer(a1,1,\"" + twelve + "\")\n"
         "@1700 SendScriptToServer(a1,1,\"SendScriptToClient(1,Log(not sent))\")\n" +
         "@2500 " + connect("b1", "s1") + "StartClient(b1,alice1,wrong12)\n" +
         "@3500 " + connect("c1", "s1") + "StartClient(c1,alice1,secret1)\n" +
         "@6000 QuitApp()\n";
}

class ServerTest : public ClientTest {};

TEST_F(ServerTest, TwoProcessesLogInAndExchangeScripts) {
  BackgroundClient host(kServerScript);
  std::map<std::string, std::string> ports;
  ASSERT_TRUE(host.WaitForLog([&](const std::vector<std::string>& lines) {
    ports = ServerPorts(lines);
    return std::find(lines.begin(), lines.end(), "servers up") != lines.end();
  }));
  ASSERT_EQ(ports.size(), 3u);

  const ClientRun& client = Run(ClientScript(ports));
  const ClientRun& server = host.Finish();
  EXPECT_FALSE(server.timedOut);
  EXPECT_EQ(server.exitCode, 0) << server.log;

  // Mode 0: anyone; mode 2: nobody without a database.
  EXPECT_EQ(client.LineCount("welcome s0"), 1u) << client.log;
  EXPECT_EQ(client.LineCount("unknown user"), 1u);
  // Mode 1: the first login registers the name; the owner's second login
  // takes the session over, the impostor is refused, the old uid is dead.
  EXPECT_EQ(client.LineCount("welcome s1"), 2u);
  EXPECT_EQ(client.LineCount("name in use"), 1u);
  EXPECT_GE(client.LineCount("invalid uid"), 1u);
  EXPECT_TRUE(server.HasLine("AUTH_OPEN_DB failed to add new account")) << server.log;
  EXPECT_TRUE(server.HasLine("DB classes are not being used because _ZY_NODB has been defined"));
  EXPECT_EQ(server.log.find("secret1"), std::string::npos);
  EXPECT_EQ(server.log.find("wrong12"), std::string::npos);

  // Scripts both ways.
  EXPECT_TRUE(server.HasLine("Log from client alice1: client script ran on server"));
  EXPECT_TRUE(client.HasLine("answer 42"));
  // The budget: eleven statements run, the twelfth is refused.
  EXPECT_TRUE(server.HasLine("Log from client alice1: b11"));
  EXPECT_FALSE(server.HasLine("Log from client alice1: b12"));
  EXPECT_NE(server.log.find("Error 999, max script line count from client reached, "
                            "username:alice1 :Log(b1)"),
            std::string::npos);
  EXPECT_TRUE(server.HasLine(
      "!!SendScriptToClient request must be called from server, like a svr macro"));
  EXPECT_FALSE(client.HasLine("not sent"));
  // The servers went down with their lock report.
  EXPECT_TRUE(server.HasLine("END DIAGNOSTICS:SPIN LOCKS "));
}

// One process hosts a server and runs a server macro through
// SVRRunServerSideScript: values, a lookup without a session and a timed
// event that closes itself; the same trusted-only command straight from
// SVRRunServerSideScript (an untrusted run) is refused.
TEST_F(ServerTest, ServerMacroUsesTheServerCommandSet) {
  const ClientRun& run = Run(
      "CreateServer(s,0,0,1,2048,20,127.0.0.1)\n"
      "DefMacro(beat,\"Log(beat) CloseSvrTimeEvent(pulse)\")\n"
      "DefMacro(setup,\"AddDynString(w,) DYNSetText(w,hello,-,world) Log(&w) AddDynInt(code,0) "
      "VerifyAttribute(gold,code) Log(verify ,&code) AddSvrTimeEvent(pulse,100,{RunMacro(beat)})\")\n"
      "StartServer(s)\n"
      "SVRRunServerSideScript(s,RunMacro(setup))\n"
      "SVRRunServerSideScript(s,AddSvrTimeEvent(x,1,Log(no)))\n"
      "@1500 QuitApp()\n");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.HasLine("hello-world")) << run.log;
  EXPECT_TRUE(run.HasLine("verify 9"));
  EXPECT_EQ(run.LineCount("beat"), 1u);
  EXPECT_TRUE(
      run.HasLine("!! AddSvrTimeEvent request must be called from server, like a svr macro"));
  EXPECT_FALSE(run.HasLine("no"));
}

}  // namespace
}  // namespace zy::e2e
