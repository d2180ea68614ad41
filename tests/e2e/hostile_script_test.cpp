// A hosted server under hostile client scripts. One zyclient hosts the
// server; the other runs an attacker, whose scripts build huge texts, nest
// deeply and loop without end, next to a well-behaved client whose requests
// must all be answered while its connection is never reported interrupted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/background_client.hpp"
#include "e2e/client_test.hpp"

namespace zy::e2e {
namespace {

// One receive thread: a script that stalls it stalls every client. Reply
// is a server macro (it runs trusted) that answers the client calling it.
// The host outlives the client's whole run.
const char* kHostScript =
    "CreateServer(hs,0,0,1,65507,100,127.0.0.1) SVRSetAuthMode(hs,1)\n"
    "DefMacro(Reply,SendCmdToClient(1,Answer,0,&ZY_PASS1))\n"
    "StartServer(hs)\n"
    "Log(server up)\n"
    "@16000 QuitApp()\n";

// The UTF-16 units of a script message that fill the largest datagram.
constexpr size_t kDatagramUnits = (65507 - 12) / 2;

std::string Repeat(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Each statement makes the text nine times longer: the eleventh asks for
// 16 * 9^10 units (110 GB).
std::string StringGrowth() {
  return "AddDynString(s,aaaaaaaaaaaaaaaa) " +
         Repeat("&s = &s + &s + &s + &s + &s + &s + &s + &s + &s; ", 10);
}

// "&" arguments nested in sub-function arguments, 3,700 deep.
std::string DeepNesting() {
  const size_t depth = 3700;
  return "AddDynFloat(a,1) Log(" + Repeat("&a.Pow(", depth) + "1" + std::string(depth, ')') +
         ")";
}

// A condition of about 10,000 tokens, each "&s" a 300-unit text.
std::string LongCondition() {
  return "AddDynString(s," + std::string(300, 'y') + ") if(" + Repeat("&s == &s && ", 2400) +
         "&s == &s){Log(long condition passed)}";
}

// Three loops that never end, the inner two run through RunCmd. Inside the
// client's quotes each apostrophe becomes a double quote, so the server
// reads RunCmd("...") around the middle loop; the inner loop needs no
// quotes, its balanced parentheses keep it one argument.
std::string NestedLoops() {
  return "AddDynInt(i,0) while(1 == 1){RunCmd('while(1 == 1){RunCmd(while(1 == 1){&i ++;})}')}";
}

// Eleven values of 10,000 units, named after the send `k`, then a twelfth
// statement past the budget: its refusal shows the script ran to the end.
std::string ManyValues(int k) {
  const std::string name = "m" + std::to_string(k) + "_";
  std::string script = "AddDynString(" + name + "0," + std::string(10000, 'v') + ")";
  for (int j = 1; j <= 10; ++j) {
    script += " AddDynString(" + name + std::to_string(j) + ",&" + name + "0)";
  }
  return script + " Log(unreachable)";
}

constexpr int kManyValuesSends = 50;
constexpr int kGoodRequests = 24;
const std::string kBudgetLine =
    "Error 999, max script line count from client reached, username:mallory :";

// The line a hostile script's limit costs on the host: once, where one
// statement meets the limit.
struct Attack {
  const char* what;
  std::string script;
  std::string hostLine;  // the start of the line
};

std::vector<Attack> Attacks() {
  return {
      // 944,784 units after five statements; reading nine of them is more
      // work than a client's script may do.
      {"string growth", StringGrowth(), "Script error:work budget spent, script chain stopped"},
      {"deep nesting", DeepNesting(), "Sub dyn param nested too deep:"},
      {"long condition", LongCondition(), "Max parameter Limit reached "},
      {"nested loops", NestedLoops(),
       kBudgetLine + "AddDynInt(i,0) while(1 == 1){RunCmd(\"while(1 == 1){RunCmd("},
  };
}

std::string Connect(const std::string& client, const std::string& port) {
  return "ConnectToServer(" + client + ",0," + port + ",1,65507,127.0.0.1,127.0.0.1) ";
}

std::string Send(int at_ms, const std::string& script) {
  return "@" + std::to_string(at_ms) + " SendScriptToServer(mallory,1,\"" + script + "\")\n";
}

// The good client asks every 300 ms through the attack and after it, by
// turns through the server's macro and through a script of its own. The
// attacker sends one hostile script after another, the many-values one 50
// times, and at the end a normal script.
std::string ClientScript(const std::string& port, const std::vector<Attack>& attacks) {
  std::string script =
      "DefMacro(Answer,Log(answer ,&ZY_PASS1))\n" + Connect("good", port) +
      "ClientSetConnInterruption(good,Log(good client interrupted)) "
      "ClientSetConnectTimeout(good,Log(good client timed out)) "
      "StartClient(good,goodguy,goodpass)\n" +
      Connect("mallory", port) + "StartClient(mallory,mallory,malpass)\n";
  for (int n = 1; n <= kGoodRequests; ++n) {
    const std::string at = "@" + std::to_string(800 + 300 * (n - 1)) + " ";
    const std::string number = std::to_string(n);
    script += n % 2 ? at + "SendCmdToSvr(good,1,Reply," + number + ")\n"
                    : at + "SendScriptToServer(good,1,\"SendCmdToClient(1,Answer,0," + number +
                          ")\")\n";
  }
  int at_ms = 1500;
  for (const Attack& attack : attacks) script += Send(at_ms += 300, attack.script);
  for (int k = 1; k <= kManyValuesSends; ++k) script += Send(at_ms += 40, ManyValues(k));
  script += Send(5500,
                 "Log(attacker still served) Log(leftover=,&m1_0.Length(),/,&m50_10.Length()) "
                 "SendCmdToClient(1,Answer,0,1000)");
  return script + "@8500 QuitApp()\n";
}

std::string ServerPort(const std::vector<std::string>& lines) {
  const std::string listening = "UDP Connection Established, listening on port: ";
  for (const auto& line : lines) {
    if (line.rfind(listening, 0) == 0) return line.substr(listening.size());
  }
  return {};
}

size_t CountStartingWith(const ClientRun& run, const std::string& start) {
  return static_cast<size_t>(std::count_if(run.logLines.begin(), run.logLines.end(),
                                           [&](const std::string& line) {
                                             return line.rfind(start, 0) == 0;
                                           }));
}

class HostileScriptTest : public ClientTest {};

TEST_F(HostileScriptTest, ServerSurvivesAttackerAndKeepsServingGoodClient) {
  const std::vector<Attack> attacks = Attacks();
  for (const Attack& attack : attacks) {
    ASSERT_LE(attack.script.size(), kDatagramUnits) << attack.what;
  }
  ASSERT_LE(ManyValues(kManyValuesSends).size(), kDatagramUnits);

  BackgroundClient host(kHostScript);
  std::string port;
  ASSERT_TRUE(host.WaitForLog([&](const std::vector<std::string>& lines) {
    port = ServerPort(lines);
    return std::find(lines.begin(), lines.end(), "server up") != lines.end();
  }));
  ASSERT_FALSE(port.empty());

  const ClientRun& client = Run(ClientScript(port, attacks));
  const ClientRun& server = host.Finish();
  ASSERT_FALSE(server.timedOut) << server.log;
  ASSERT_EQ(server.exitCode, 0) << server.log;
  EXPECT_TRUE(server.HasLine("END DIAGNOSTICS:SPIN LOCKS ")) << server.log;

  // Each hostile script cost its line.
  for (const Attack& attack : attacks) {
    EXPECT_EQ(CountStartingWith(server, attack.hostLine), 1u) << attack.what << "\n"
                                                               << server.log;
  }
  EXPECT_FALSE(server.HasLine("Log from client mallory: long condition passed"));
  // Every many-values script ran to its end. The attacker's session keeps
  // its own values between its scripts, but no more than its share: the
  // first send's values stay, the last send's found no room.
  EXPECT_EQ(CountStartingWith(server, kBudgetLine + "AddDynString(m"),
            static_cast<size_t>(kManyValuesSends));
  EXPECT_FALSE(server.HasLine("Log from client mallory: unreachable"));
  EXPECT_TRUE(server.HasLine("Log from client mallory: attacker still served"));
  EXPECT_TRUE(server.HasLine("Log from client mallory: leftover=10000/")) << server.log;
  EXPECT_GE(CountStartingWith(server, "ZyServer session script values full, dropped:"), 1u);
  EXPECT_EQ(client.LineCount("answer 1000"), 1u) << client.log;

  // The good client was answered all along, once per request, and its
  // connection was never interrupted.
  std::string not_answered_once;
  for (int n = 1; n <= kGoodRequests; ++n) {
    if (client.LineCount("answer " + std::to_string(n)) != 1) {
      not_answered_once += " " + std::to_string(n);
    }
  }
  EXPECT_EQ(not_answered_once, "") << client.log;
  EXPECT_FALSE(client.HasLine("good client interrupted"));
  EXPECT_FALSE(client.HasLine("good client timed out"));

  if (!HasFailure()) std::filesystem::remove_all(server.folder);
}

}  // namespace
}  // namespace zy::e2e
