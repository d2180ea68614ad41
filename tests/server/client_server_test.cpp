// The engine's client against the engine's server on loopback, both driven
// by command text as scripts drive them: login with the welcome script,
// a client script running on the server and its answer running on the
// client, and a second client taking the user's session over.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "net/client_commands.hpp"
#include "net/client_db.hpp"
#include "platform/text.hpp"
#include "script/command_processor.hpp"
#include "server/server_commands.hpp"
#include "server/server_db.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

class ClientServer : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterServerCommands(processor, servers, ProcessClock());
    RegisterClientCommands(processor, clients, ProcessClock());
    processor.RunText(
        u"CreateServer(srv,0,0,2,2048,20,127.0.0.1) "
        u"SVRSetAuthClientSideScript(srv,\"AddDynInt(welcomed,1)\") StartServer(srv)");
    server = servers.Find(u"srv");
    ASSERT_NE(server, nullptr);
    server->Accounts().SetCost(PasswordHashCost::Minimum());
  }
  ZyClient& Connect(const std::u16string& name, const std::u16string& user,
                    const std::u16string& password) {
    processor.RunText(u"ConnectToServer(" + name + u",0," + FormatInt(server->BoundPort()) +
                      u",1,2048,127.0.0.1,127.0.0.1) StartClient(" + name + u"," + user + u"," +
                      password + u")");
    return *clients.Find(name);
  }
  // Processes the queued command text until `done` (bounded: 5 s).
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      processor.ProcessPendingCommands(10);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool HasInt(std::u16string_view name, int32_t expected) {
    int32_t value = 0;
    return processor.DynValues().GetInt(name, value) && value == expected;
  }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  ZyServerDB servers;  // destroyed after the clients
  ZyClientDB clients;
  ZyServer* server = nullptr;
};

TEST_F(ClientServer, ScriptsGoBothWays) {
  ZyClient& client = Connect(u"c", u"alice1", u"secret1");
  ASSERT_TRUE(RunUntil([&] { return client.Uid() != 0 && HasInt(u"welcomed", 1); }));
  EXPECT_EQ(server->UidByUserName(u"alice1"), client.Uid());

  // The client's RunMacro takes a delay before the macro's parameters.
  processor.RunText(u"DefMacro(Answer,\"AddDynInt(answer,&ZY_PASS1)\") "
                    u"SendScriptToServer(c,1,\"Log(on server) SendCmdToClient(1,Answer,0,42)\")");
  ASSERT_TRUE(RunUntil([&] { return HasInt(u"answer", 42); }));
  EXPECT_TRUE(log.Contains(u"Log from client alice1: on server"));
}

TEST_F(ClientServer, SecondClientWithThePasswordTakesTheSessionOver) {
  ZyClient& first = Connect(u"c1", u"alice1", u"secret1");
  ASSERT_TRUE(RunUntil([&] { return first.Uid() != 0; }));
  const uint32_t first_uid = first.Uid();
  processor.RunText(u"SVRSetTrigger(srv,ONAUTHFAIL_USERNAME_INUSE,\"AddDynInt(refused,1)\")");
  ZyClient& impostor = Connect(u"c2", u"alice1", u"guessed");
  ASSERT_TRUE(RunUntil([&] { return HasInt(u"refused", 1); }));
  EXPECT_EQ(impostor.Uid(), 0u);
  EXPECT_EQ(server->UidByUserName(u"alice1"), first_uid);

  ZyClient& owner = Connect(u"c3", u"alice1", u"secret1");
  ASSERT_TRUE(RunUntil([&] { return owner.Uid() != 0; }));
  EXPECT_NE(owner.Uid(), first_uid);
  EXPECT_EQ(server->SessionCount(), 1u);
}

}  // namespace
}  // namespace zy
