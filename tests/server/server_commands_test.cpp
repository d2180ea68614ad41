// The client commands that create, configure and start servers, through the
// command processor as scripts use them.
#include <gtest/gtest.h>

#include "net/udp_sink.hpp"
#include "net/wire_fixture.hpp"
#include "platform/text.hpp"
#include "script/command_processor.hpp"
#include "server/server_commands.hpp"
#include "server/server_db.hpp"
#include "server/server_fixture.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// Fixture whose scripts run through the same processor that RunText drives, so created servers
// land in `servers`. `log` is declared first, so it is constructed before and destroyed after the
// other members and captures everything they log.
class ServerCommands : public ::testing::Test {
 protected:
  // The constructor body runs after every member is built, so processor, servers and clock all
  // exist when the commands are registered.
  ServerCommands() { RegisterServerCommands(processor, servers, clock); }
  // The base call has seven arguments. `extra` goes in before the closing parenthesis, so u",a,b"
  // makes nine. Returns the server the database holds under "srv", null when the script left none.
  ZyServer* Create(const std::u16string& extra = u"") {
    processor.RunText(u"CreateServer(srv,0,0,1,2048,20,127.0.0.1" + extra + u")");
    return servers.Find(u"srv");
  }

  testing::CapturedLog log;
  FakeClock clock{1000};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  ZyServerDB servers;
};

// Seven base arguments plus seven extras make fourteen, which is accepted. The fifteen- and
// five-argument calls are both refused, leave no server "other", and each logs its own count.
TEST_F(ServerCommands, CreateServerTakesSixToFourteenArguments) {
  ASSERT_NE(Create(u",a,b,c,d,e,f,g"), nullptr);
  EXPECT_TRUE(log.Contains(u"Server started::srv"));
  processor.RunText(u"CreateServer(other,0,0,1,2048,20,127.0.0.1,a,b,c,d,e,f,g,h)");
  processor.RunText(u"CreateServer(other,0,0,1,2048)");
  EXPECT_EQ(servers.Find(u"other"), nullptr);
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_CreateServer incorrect parameter count: 15"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_CreateServer incorrect parameter count: 5"));
}

TEST_F(ServerCommands, CreatingANameAgainReplacesTheServer) {
  ZyServer* first = Create();
  ASSERT_NE(first, nullptr);
  // Same name with an address that cannot be parsed: the count stays at one, and the later
  // StartServer failing shows the database now holds the replacement, not the first server.
  processor.RunText(u"CreateServer(srv,0,0,1,2048,20,not-an-address)");
  EXPECT_EQ(servers.Count(), 1u);
  EXPECT_TRUE(log.Contains(u"Error:Server cannot start::srv"));
  processor.RunText(u"StartServer(srv)");
  EXPECT_TRUE(log.Contains(u"UDP Start() failed because connection was not enabled"));
}

TEST_F(ServerCommands, TriggerIdentifiersAreExact) {
  ZyServer* server = Create();
  // Two commands in one text, separated by a space. The lower-case identifier matches nothing, so
  // the trigger keeps Invalid() and the miss is logged.
  processor.RunText(u"SVRSetTrigger(srv,ONINVALID_UID,Invalid()) SVRSetTrigger(srv,oninvalid_uid,x)");
  EXPECT_EQ(server->Trigger(ServerTrigger::kInvalidUid), u"Invalid()");
  EXPECT_TRUE(log.Contains(
      u"ProcessPendingCommands-CMD_SVRSetTrigger cannot find trigger identifier::oninvalid_uid"));
  processor.RunText(u"SVRSetAuthClientSideScript(srv,Welcome()) SVRSetAuthServerSideScript(srv,Log(x))");
  EXPECT_EQ(server->Trigger(ServerTrigger::kAuthClientSide), u"Welcome()");
  EXPECT_EQ(server->Trigger(ServerTrigger::kAuthServerSide), u"Log(x)");
}

// One failing script and the exact text it must log.
struct FailureCase {
  const char16_t* script;
  const char16_t* line;
};

class ServerCommandFailure : public ServerCommands,
                             public ::testing::WithParamInterface<FailureCase> {};

// Each case creates "srv" first, so scripts naming "nope" exercise the missing-server path and
// scripts naming "srv" exercise argument and state checks.
TEST_P(ServerCommandFailure, LogsItsLine) {
  Create();
  processor.RunText(GetParam().script);
  EXPECT_TRUE(log.Contains(GetParam().line));
}

// Expected lines match character for character, including the space after
// "ProcessPendingCommands-" in the DumpServerCharAttribs cases. The trailing space after the ODBC
// call still counts as five arguments.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerCommandFailure,
    ::testing::Values(
        FailureCase{u"SVRSetTrigger(nope,ONINVALID_UID,x)",
                    u"ProcessPendingCommands-CMD_SVRSetTrigger cannot find GetServerByName::nope"},
        FailureCase{u"SVRSetTrigger(srv,ONINVALID_UID)",
                    u"ProcessPendingCommands-CMD_SVRSetTrigger incorrect parameter count: 2"},
        FailureCase{u"SVRAddAttributeNoDB(nope,a,String)",
                    u"ProcessPendingCommands-SVRAddAttributeNoDB cannot find GetServerByName::nope"},
        FailureCase{u"SVRAddAttribute(srv,a,b,c,d,e)",
                    u"ProcessPendingCommands-CMD_SVRAddAttribute incorrect parameter count: 6"},
        FailureCase{u"DumpServerCharAttribs(nope,a)",
                    u"ProcessPendingCommands- DumpServerCharAttribs cannot find GetServerByName::nope"},
        FailureCase{u"SVRExecQuery(srv,SELECT 1)",
                    u"ProcessPendingCommands-ExecSqlQuery Query failed::SELECT 1"},
        FailureCase{u"SVRSetAuthMode(srv,3)", u"SVRSetAuthMode unknown authentication mode::3"},
        FailureCase{u"SVRSetAuthMode(srv,1,25)",
                    u"SVRSetAuthMode minimum length must be 0 to 24::25"},
        FailureCase{u"SVRSetAuthMode(nope,1)", u"SVRSetAuthMode cannot find GetServerByName::nope"},
        FailureCase{u"SVRSetSessionTimeout(srv,soon)",
                    u"SVRSetSessionTimeout seconds must be a number::soon"},
        FailureCase{u"StartServer(srv) StartServer(srv)", u"StartServer server already started::srv"},
        FailureCase{u"SVRSetODBCParams(srv,a,b,c,d) ",
                    u"ProcessPendingCommands-CMD_SVRSetODBCParams incorrect parameter count: 5"},
        FailureCase{u"SVRSetODBCParams(srv,a,db,c,d,MYSQL) StartServer(srv)",
                    u"GenerateDefaultODBCTables() failed because no available ODBC connection"}));

// With one argument SVRSetAuthMode changes only the mode, so the length stays 8. The timeout is
// given in seconds and stored in milliseconds: 30 becomes 30000.
TEST_F(ServerCommands, SetAuthModeSetsModeAndLength) {
  ZyServer* server = Create();
  processor.RunText(u"SVRSetAuthMode(srv,2,8)");
  EXPECT_EQ(server->AuthMode(), 2);
  EXPECT_EQ(server->MinimumLength(), 8);
  processor.RunText(u"SVRSetAuthMode(srv,0) SVRSetSessionTimeout(srv,30)");
  EXPECT_EQ(server->AuthMode(), 0);
  EXPECT_EQ(server->MinimumLength(), 8);
  EXPECT_EQ(server->SessionTimeoutMs(), 30000u);
}

// The MSSQL format is checked in full; for ORACLE only the same GetDate() ending is checked.
TEST_F(ServerCommands, OdbcParamsChooseTheStatementFormats) {
  ZyServer* server = Create();
  processor.RunText(u"SVRSetODBCParams(srv,a,b,c,d,MSSQL)");
  EXPECT_EQ(server->LoginUpdateFormat(),
            u"UPDATE tblAuthentication set uid = '%u',ip = '%s',lastUpdate = GetDate() where "
            u"username = '%s'");
  processor.RunText(u"SVRSetODBCParams(srv,a,b,c,d,ORACLE)");
  EXPECT_TRUE(server->LoginUpdateFormat().ends_with(u"GetDate() where username = '%s'"));
}

// The server's own context runs untrusted, with the macros the client had
// when the server started.
TEST_F(ServerCommands, RunServerSideScriptIsUntrustedAndHasTheMacros) {
  Create();
  // The macro is defined before StartServer, so the server's context has it.
  processor.RunText(u"DefMacro(Hi, Log(macro ran)) StartServer(srv)");
  // The quotes keep both commands as a single argument: RunMacro(Hi) logs, while AddSvrTimeEvent
  // is refused because the context is untrusted.
  processor.RunText(
      u"SVRRunServerSideScript(srv,\"RunMacro(Hi) AddSvrTimeEvent(t,10,Log(x))\")");
  EXPECT_TRUE(log.Contains(u"macro ran"));
  EXPECT_TRUE(log.Contains(u"!! AddSvrTimeEvent request must be called from server, like a svr macro"));
}

TEST_F(ServerCommands, DumpServerCharAttribsLogsTheSession) {
  ZyServer* server = Create();
  processor.RunText(u"SVRAddAttribute(srv,gold,int) SVRAddAttribute(srv,bag,Database) StartServer(srv)");
  // CreateSession adds a session directly, with no login datagram, for a client on loopback port
  // 1.
  const uint32_t uid = server->CreateSession(u"alice1", testing::UdpSink::Loopback(1), false);
  const uint32_t puid = server->FindSession(uid)->publicUid;
  processor.RunText(u"DumpServerCharAttribs(srv,alice1) DumpServerCharAttribs(srv,bob)");
  // The dump lists public UID, UID and Username, then each attribute in definition order (gold
  // empty, bag shown as Database), then publicUID, each line ending " \n".
  EXPECT_TRUE(log.Contains(u"public UID:" + FormatUnsigned(puid) + u" \n UID:" + FormatUnsigned(uid) +
                           u" \nUsername:alice1 \ngold: \nbag:Database \npublicUID:" +
                           FormatUnsigned(puid) + u" \n"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands- DumpServerCharAttribs cannot find user::bob"));
}

// Indexed and SecureIndex definitions are appended as channels after the four built-in ones; the
// int attribute gold does not become one.
TEST_F(ServerCommands, IndexedDefinitionsBecomeChannels) {
  ZyServer* server = Create();
  processor.RunText(
      u"SVRAddAttribute(srv,team,Indexed) SVRAddAttribute(srv,zone,SecureIndex,team) "
      u"SVRAddAttribute(srv,gold,int) StartServer(srv)");
  ASSERT_TRUE(server->Started());
  EXPECT_EQ(server->ChannelNames(), (std::vector<std::u16string>{u"uid", u"ip", u"Username",
                                                                 u"publicUID", u"team", u"zone"}));
}

}  // namespace
}  // namespace zy
