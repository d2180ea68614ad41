// The server command set's synchronised-table commands: the server is the
// context's own, so each names the table first. Row selection: a key column
// and its value; the rest as each command says.
#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/server.hpp"
#include "server/server_command_support.hpp"

namespace zy {
namespace {

// The table named by argument 0 after at least `required` arguments.
ZyDbMemSync* SvrDbSyncTable(const ServerCall& call, int required) {
  const std::u16string name(call.Name());
  if (!call.Require(required, name + u" incorrect parameter count:")) return nullptr;
  ZyDbMemSync* table = call.Server().DbSync().Find(call.Arg(0));
  if (!table) LogLinePair(name + u" cannot find m_dbMemSync.GetByName", call.Arg(0));
  return table;
}

// table, values...
void SvrDbSyncInsert(const ServerCall& call, bool no_duplicate) {
  if (ZyDbMemSync* table = SvrDbSyncTable(call, 2)) {
    table->InsertRow({call.Args().begin() + 1, call.Args().end()}, no_duplicate);
  }
}

// table, key column, key, column, value.
void SvrDbSyncUpdate(const ServerCall& call) {
  if (ZyDbMemSync* table = SvrDbSyncTable(call, 5)) {
    table->UpdateValue(call.Arg(1), call.Arg(2), call.Arg(3), call.Arg(4));
  }
}

// table, key column, key, column, target.
void SvrDbSyncValueToDyn(const ServerCall& call) {
  ZyDbMemSync* table = SvrDbSyncTable(call, 5);
  if (!table) return;
  const auto value = table->GetValue(call.Arg(1), call.Arg(2), call.Arg(3));
  if (value && !ServerValues(call).SetValue(call.Arg(4), *value)) {
    LogLinePair(u"SvrDbSyncValueToDyn setvalue cannot find id", call.Arg(4));
  }
}

// table, key column, key.
void SvrDbSyncDelete(const ServerCall& call) {
  if (ZyDbMemSync* table = SvrDbSyncTable(call, 3)) table->Delete(call.Arg(1), call.Arg(2));
}

// table, key column, key, column [, amount (1)].
void SvrDbSyncStep(const ServerCall& call, int sign) {
  ZyDbMemSync* table = SvrDbSyncTable(call, 4);
  if (!table) return;
  const auto value = table->GetValue(call.Arg(1), call.Arg(2), call.Arg(3));
  if (!value) return;
  const double amount = call.Count() > 4 ? ToFloat(call.Arg(4)) : 1.0;
  const long long next = static_cast<long long>(ToFloat(*value) + sign * amount);
  table->UpdateValue(call.Arg(1), call.Arg(2), call.Arg(3), FormatInt(next));
}

// table, key column, key, target.
void DBSyncCollectionToDyn(const ServerCall& call) {
  if (call.Count() < 4) {
    LogLineNumber(u"DBSyncCollectionToDyn param count not supported:", call.Count());
    return;
  }
  ZyDbMemSync* table = SvrDbSyncTable(call, 4);
  if (!table) return;
  const auto rows = table->WriteDataCollection(call.Arg(1), call.Arg(2));
  if (rows && !ServerValues(call).SetValue(call.Arg(3), *rows)) {
    LogLinePair(u"DBSyncCollectionToDyn setvalue cannot find id", call.Arg(3));
  }
}

}  // namespace

void RegisterSvrDbSyncCommands(ServerCommandTable& table) {
  RegisterServerCommand(table, u"SvrDbSyncInsert",
                        [](const ServerCall& call) { SvrDbSyncInsert(call, false); });
  RegisterServerCommand(table, u"SvrDbSyncInsertNoDup",
                        [](const ServerCall& call) { SvrDbSyncInsert(call, true); });
  RegisterServerCommand(table, u"SvrDbSyncUpdate", SvrDbSyncUpdate);
  RegisterServerCommand(table, u"SvrDbSyncValueToDyn", SvrDbSyncValueToDyn);
  RegisterServerCommand(table, u"SvrDbSyncDelete", SvrDbSyncDelete);
  RegisterServerCommand(table, u"SvrDbSyncIncrement",
                        [](const ServerCall& call) { SvrDbSyncStep(call, 1); });
  RegisterServerCommand(table, u"SvrDbSyncDecrement",
                        [](const ServerCall& call) { SvrDbSyncStep(call, -1); });
  RegisterServerCommand(table, u"DBSyncCollectionToDyn", DBSyncCollectionToDyn);
}

}  // namespace zy
