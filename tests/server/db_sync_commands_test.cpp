// Synchronised tables and collection definitions: the client commands as
// scripts use them, the table statement a back end would receive, and the
// server set's row and collection commands, which only log without a
// database connection.
#include <gtest/gtest.h>

#include "platform/text.hpp"
#include "script/command_processor.hpp"
#include "server/db_mem_sync.hpp"
#include "server/server_commands.hpp"
#include "server/server_db.hpp"
#include "server/server_fixture.hpp"
#include "server/server_script_context.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// Server commands are registered, srv is created, and the log is then cleared, so each case checks
// only lines from its own script.
class DbSyncCommands : public ::testing::Test {
 protected:
  DbSyncCommands() {
    RegisterServerCommands(processor, servers, clock);
    processor.RunText(u"CreateServer(srv,0,0,1,2048,20,127.0.0.1)");
    log.Clear();
  }
  testing::CapturedLog log;
  FakeClock clock{1000};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  ZyServerDB servers;
};

// A script run after the common setup, and a log line it must produce.
struct DbSyncCase {
  const char16_t* script;
  const char16_t* line;
};

class DbSyncTable : public DbSyncCommands, public ::testing::WithParamInterface<DbSyncCase> {};

// Every case first syncs items to tblItems with the single Key column name, so the scripts can
// refer to items under srv.
TEST_P(DbSyncTable, LogsItsLine) {
  processor.RunText(u"AddDbSync(srv,items,tblItems) DbSyncAddColumn(srv,items,name,Key) " +
                    std::u16string(GetParam().script));
  EXPECT_TRUE(log.Contains(GetParam().line)) << Utf16ToUtf8(GetParam().line);
}

// Initialize checks the connection name, then the password, then the connection itself, and each
// case stops at one of these. InsertNoDup with srv, items and seven values counts nine parameters
// and is refused before reaching the sync. DbSyncValueToDyn runs both with and without the dyn
// string v and logs a different line in each case. An empty fifth parameter to Update is a null
// column name. SVRAddCollectionDefinition rejects five parameters.
INSTANTIATE_TEST_SUITE_P(
    Table, DbSyncTable,
    ::testing::Values(
        DbSyncCase{u"AddDbSync(srv,items,x)", u"ProcessPendingCommands- AddDbSync m_dbMemSync.Add:items"},
        DbSyncCase{u"AddDbSync(nope,a,b)",
                   u"ProcessPendingCommands- AddDbSync cannot find GetServerByName:nope"},
        DbSyncCase{u"AddDbSync(srv)", u"ProcessPendingCommands- AddDbSync incorrect parameter count: 1"},
        DbSyncCase{u"DbSyncAddColumn(srv,nope,a,b)",
                   u"ProcessPendingCommands- AddDbSyncColumn cannot find m_dbMemSync.GetByName:nope"},
        DbSyncCase{u"DbSyncInitialize(srv,items)",
                   u" DBMemSyc Initialize failed, odcbConnName not set"},
        DbSyncCase{u"SVRSetODBCParams(srv,dsn,user,,x,MYSQL) DbSyncInitialize(srv,items)",
                   u" DBMemSyc Initialize failed, odbcPassword not set"},
        DbSyncCase{u"SVRSetODBCParams(srv,dsn,user,pw,x,MYSQL) DbSyncInitialize(srv,items)",
                   u" DBMemSyc Initialize failed, odbc cannot connect to:dsn"},
        DbSyncCase{u"DbSyncInsert(srv,items,sword)",
                   u" DBMemSyc failed InsertRow, system has not been initialized"},
        DbSyncCase{u"DbSyncInsertNoDup(srv,items,sword)",
                   u" DBMemSyc failed InsertRowNoDup, system has not been initialized"},
        DbSyncCase{u"DbSyncInsertNoDup(srv,items,1,2,3,4,5,6,7)",
                   u"ProcessPendingCommands- DbSyncInsertNoDup unsupported param count: 9"},
        DbSyncCase{u"AddDynString(v,) DbSyncValueToDyn(srv,items,name,a,name,v)",
                   u" DBMemSyc failed GetValue_safe, system has not been initialized"},
        DbSyncCase{u"DbSyncValueToDyn(srv,items,name,a,name,v)",
                   u"ProcessPendingCommands- DbSyncValueToDyn GetValue_safe failed:name"},
        DbSyncCase{u"DbSyncDelete(srv,items,name,a)",
                   u" DBMemSyc failed Delete_safe, system has not been initialized"},
        DbSyncCase{u"DbSyncUpdate(srv,items,name,a,,b)",
                   u" DBMemSyc failed UpdateValue_safe, column name is NULL"},
        DbSyncCase{u"SVRAddCollectionDefinition(srv,1,q,h,1)",
                   u"ProcessPendingCommands-CMD_SVRAddCollectionDefinition incorrect parameter "
                   u"count: 5"},
        DbSyncCase{u"SVRAddCollectionDefinition(nope,1,q,h,1,2)",
                   u"ProcessPendingCommands-CMD_SVRAddCollectionDefinition cannot find "
                   u"GetServerByName:nope"}));

// The identifier inv is the key the definition is found by. The query, including its spaces and
// $uid, is kept verbatim, along with the number, the letter code and the row format.
TEST_F(DbSyncCommands, CollectionDefinitionIsKeptByIdentifier) {
  processor.RunText(u"SVRAddCollectionDefinition(srv,inv,select * from t where u = $uid,hdr,3,73,row)");
  const auto definition = servers.Find(u"srv")->Collections().Find(u"inv");
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->query, u"select * from t where u = $uid");
  EXPECT_EQ(definition->number, 3);
  EXPECT_EQ(definition->letter, 73);
  EXPECT_EQ(definition->rowFormat, u"row");
}

// key becomes NVARCHAR(100), TEXT stays TEXT, int becomes BIGINT and float becomes DECIMAL(10,4),
// while the unknown blob gives just the column name. The uid column does not appear, and a
// CreateTime timestamp always closes the statement.
TEST(DbMemSync, CreateTableStatementNamesEachColumnsType) {
  const std::vector<DbSyncColumn> columns = {{u"name", u"key"}, {u"notes", u"TEXT"},
                                             {u"count", u"int"}, {u"price", u"float"},
                                             {u"odd", u"blob"}, {u"uid", u"int"}};
  EXPECT_EQ(ZyDbMemSync::CreateTableStatement(u"tblItems", columns),
            u"CREATE TABLE tblItems (name\t\tNVARCHAR(100),notes\t\tTEXT,count\t\tBIGINT,"
            u"price\t\tDECIMAL(10,4),odd,CreateTime\tTIMESTAMP NOT NULL\tDEFAULT "
            u"CURRENT_TIMESTAMP)");
}

// Runs scripts through the server's own script context, where the Svr row commands and the
// collection commands live.
class ServerSetDbSync : public testing::ServerFixture {
 protected:
  ZyServerScriptContext context{server, clock};
};

// With an items sync and an inv collection in place but no database connection, each command in
// the server-side batch fails and logs its own line. Unknown names and wrong parameter counts are
// reported before any database access.
TEST_F(ServerSetDbSync, RowAndCollectionCommandsLogWithoutADatabase) {
  server.DbSync().Add(u"items", u"tblItems")->AddColumn(u"name", u"Key");
  server.Collections().Add({u"inv", u"select 1", u"", 1, 65, u""});
  context.ProcessScript(0, u"SvrDbSyncInsert(items,a) DBSyncCollectionToDyn(items,name,a,v) "
                           u"SvrDbSyncIncrement(nope,name,a,n) DBSyncCollectionToDyn(a) "
                           u"SendCollection(inv) SendCollection(gone) OdbcQryToDyn1USP(x,t,v)",
                        true);
  for (const char16_t* line :
       {u" DBMemSyc failed InsertRow, system has not been initialized",
        u" DBMemSyc failed WriteDataCollection_safe, system has not been initialized",
        u"SvrDbSyncIncrement cannot find m_dbMemSync.GetByName:nope",
        u"DBSyncCollectionToDyn param count not supported: 1",
        u"SVR_SendCollection odbc connection is not connected",
        u"SVR_SendCollection cannot find collection:gone",
        u"OdbcQryToDyn1USP cannot find collection:x"}) {
    EXPECT_TRUE(log.Contains(line)) << Utf16ToUtf8(line);
  }
  log.Clear();
  // The same row commands run as not server side are refused before they reach the sync, with one
  // line logged for each command.
  context.ProcessScript(0, u"SvrDbSyncInsert(items,a) SvrDbSyncDelete(items,name,a)", false);
  EXPECT_TRUE(log.Contains(u"!! SvrDbSyncInsert request must be called from server, like a svr macro"));
  EXPECT_TRUE(log.Contains(u"!! SvrDbSyncDelete request must be called from server, like a svr macro"));
}

}  // namespace
}  // namespace zy
