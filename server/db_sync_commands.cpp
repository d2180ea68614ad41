// The client commands of synchronised tables (AddDbSync, DbSyncAddColumn,
// DbSyncInitialize and the row commands) and SVRAddCollectionDefinition.
// Each names its server first and, but for AddDbSync, the table second.
#include <vector>

#include "platform/log.hpp"
#include "script/command_processor.hpp"
#include "server/server_commands.hpp"
#include "server/server_db.hpp"

namespace zy {
namespace {

// Builds the prefix of every log line these handlers write; for example,
// DbSyncText(u"DbSyncDelete", u"incorrect parameter count:") gives "ProcessPendingCommands-
// DbSyncDelete incorrect parameter count:", and the failing value or count follows it.
std::u16string DbSyncText(std::u16string_view command, std::u16string_view what) {
  return u"ProcessPendingCommands- " + std::u16string(command) + u" " + std::u16string(what);
}

// The count, the server and the table; logs and returns null on failure.
ZyDbMemSync* DbSyncTarget(ZyServerDB& servers, const CommandCall& call, int required,
                          std::u16string_view command) {
  // The `required` count includes the server and the table arguments; for example, DbSyncUpdate
  // passes 6, which is the server, the table and four more arguments.
  if (call.Count() < required) {
    LogLineNumber(DbSyncText(command, u"incorrect parameter count:"), call.Count());
    return nullptr;
  }
  ZyServer* server = servers.Find(call.Arg(0));
  if (!server) {
    LogLinePair(DbSyncText(command, u"cannot find GetServerByName"), call.Arg(0));
    return nullptr;
  }
  // Tables are looked up among that server's own tables, so one table name used on two servers
  // means two separate tables.
  ZyDbMemSync* table = server->DbSync().Find(call.Arg(1));
  if (!table) LogLinePair(DbSyncText(command, u"cannot find m_dbMemSync.GetByName"), call.Arg(1));
  return table;
}

// Takes the server, then the table's name, then its database table, in the order of ZyDbMemSync's
// constructor. Add returns null for a name already taken, and that refusal is logged with the
// name.
void AddDbSync(ZyServerDB& servers, const CommandCall& call) {
  if (call.Count() < 3) {
    LogLineNumber(DbSyncText(u"AddDbSync", u"incorrect parameter count:"), call.Count());
    return;
  }
  ZyServer* server = servers.Find(call.Arg(0));
  if (!server) {
    LogLinePair(DbSyncText(u"AddDbSync", u"cannot find GetServerByName"), call.Arg(0));
    return;
  }
  if (!server->DbSync().Add(call.Arg(1), call.Arg(2))) {
    LogLinePair(DbSyncText(u"AddDbSync", u"m_dbMemSync.Add"), call.Arg(1));
  }
}

void DbSyncAddColumn(ZyServerDB& servers, const CommandCall& call) {
  if (ZyDbMemSync* table = DbSyncTarget(servers, call, 4, u"AddDbSyncColumn")) {
    table->AddColumn(call.Arg(2), call.Arg(3));
  }
}

void DbSyncInitialize(ZyServerDB& servers, const CommandCall& call) {
  if (ZyDbMemSync* table = DbSyncTarget(servers, call, 2, u"DbSyncInitialize")) {
    // DbSyncTarget has already found this server, so this second lookup of the same name finds it
    // again and the table connects with that server's connection texts.
    table->Initialize(servers.Find(call.Arg(0))->DatabaseConnectionTexts());
  }
}

// Copies every argument from index `first` to the end, in order. The callers pass 2 only after
// DbSyncTarget has checked for at least three arguments, so `first` never passes the end.
std::vector<std::u16string> ValuesFrom(const CommandCall& call, int first) {
  return {call.Args().begin() + first, call.Args().end()};
}

// server, table, 1 to 6 values.
void DbSyncInsert(ZyServerDB& servers, const CommandCall& call) {
  if (ZyDbMemSync* table = DbSyncTarget(servers, call, 3, u"DbSyncInsert")) {
    // With `no_duplicate` false, the row is inserted even when a matching row already exists.
    table->InsertRow(ValuesFrom(call, 2), false);
  }
}

void DbSyncInsertNoDup(ZyServerDB& servers, const CommandCall& call) {
  // This check comes before any lookup. At most eight arguments means at most six values after the
  // server and the table.
  if (call.Count() > 8) {
    LogLineNumber(DbSyncText(u"DbSyncInsertNoDup", u"unsupported param count:"), call.Count());
    return;
  }
  if (ZyDbMemSync* table = DbSyncTarget(servers, call, 3, u"DbSyncInsertNoDup")) {
    table->InsertRow(ValuesFrom(call, 2), true);
  }
}

// server, table, key column, key, column, value.
void DbSyncUpdate(ZyServerDB& servers, const CommandCall& call) {
  if (ZyDbMemSync* table = DbSyncTarget(servers, call, 6, u"DbSyncUpdate")) {
    table->UpdateValue(call.Arg(2), call.Arg(3), call.Arg(4), call.Arg(5));
  }
}

// server, table, key column, key, column, target value.
void DbSyncValueToDyn(ZyServerDB& servers, const CommandCall& call) {
  ZyDbMemSync* table = DbSyncTarget(servers, call, 6, u"DbSyncValueToDyn");
  if (!table) return;
  // An empty result is logged with the column name whatever its cause, and no dynamic value is
  // touched.
  const auto value = table->GetValue(call.Arg(2), call.Arg(3), call.Arg(4));
  if (!value) {
    LogLinePair(DbSyncText(u"DbSyncValueToDyn", u"GetValue_safe failed"), call.Arg(4));
    return;
  }
  // The target names a dynamic value of the processor that ran this command; SetValue is false
  // when no value has that id.
  if (!call.Processor().DynValues().SetValue(call.Arg(5), *value)) {
    LogLinePair(DbSyncText(u"DbSyncValueToDyn", u"setvalue cannot find id"), call.Arg(5));
  }
}

// server, table, key column, key.
void DbSyncDelete(ZyServerDB& servers, const CommandCall& call) {
  if (ZyDbMemSync* table = DbSyncTarget(servers, call, 4, u"DbSyncDelete")) {
    table->Delete(call.Arg(2), call.Arg(3));
  }
}

// server, identifier, query, header, number, letter [, row format].
void AddCollectionDefinition(ZyServerDB& servers, const CommandCall& call) {
  const std::u16string prefix = u"ProcessPendingCommands-CMD_SVRAddCollectionDefinition";
  if (call.Count() < 6) {
    LogLineNumber(prefix + u" incorrect parameter count:", call.Count());
    return;
  }
  ZyServer* server = servers.Find(call.Arg(0));
  if (!server) {
    LogLinePair(prefix + u" cannot find GetServerByName", call.Arg(0));
    return;
  }
  // The number and the letter are read as integers; the last argument is the row format.
  server->Collections().Add({call.Arg(1), call.Arg(2), call.Arg(3), call.Int(4), call.Int(5),
                             call.Arg(6)});
}

}  // namespace

// Each registered handler keeps a reference to `servers`, so `servers` must outlive the command
// processor's use of these handlers.
void RegisterDbSyncCommands(ZyCommandProcessor& commands, ZyServerDB& servers) {
  // Adapts each two-argument handler to the processor's one-argument form by copying the function
  // pointer into its own closure.
  auto on = [&](const char16_t* name, void (*handler)(ZyServerDB&, const CommandCall&)) {
    commands.RegisterHandler(name, [&servers, handler](const CommandCall& call) {
      handler(servers, call);
    });
  };
  on(u"AddDbSync", AddDbSync);
  on(u"DbSyncAddColumn", DbSyncAddColumn);
  on(u"DbSyncInitialize", DbSyncInitialize);
  on(u"DbSyncInsert", DbSyncInsert);
  on(u"DbSyncInsertNoDup", DbSyncInsertNoDup);
  on(u"DbSyncUpdate", DbSyncUpdate);
  on(u"DbSyncValueToDyn", DbSyncValueToDyn);
  on(u"DbSyncDelete", DbSyncDelete);
  on(u"SVRAddCollectionDefinition", AddCollectionDefinition);
}

}  // namespace zy
