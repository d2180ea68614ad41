// The server commands that run database queries: the collection commands
// (SendCollection, ProcessCannedOdbcCom, OdbcQryToDyn, OdbcQryToDyn1USP)
// and the attribute reloads (SyncRDBtoAttribute, SyncBaseAttributes). They
// find their definitions and build their statements; the statements go to
// the context's database interface, which has no back end here, so no rows
// ever come back and nothing is changed or sent.
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/server.hpp"
#include "server/server_command_support.hpp"
#include "server/statement_text.hpp"

namespace zy {
namespace {

// The definition of the identifier at argument 0, or nullopt (logged).
std::optional<CollectionDefinition> DefinitionOf(const ServerCall& call, int required,
                                                 std::u16string_view prefix,
                                                 std::u16string_view count_text) {
  if (!call.Require(required, std::u16string(prefix) + std::u16string(count_text))) {
    return std::nullopt;
  }
  auto definition = call.Server().Collections().Find(call.Arg(0));
  if (!definition) {
    LogLinePair(std::u16string(prefix) + u" cannot find collection", call.Arg(0));
  }
  return definition;
}

void SendCollection(const ServerCall& call) {
  const auto definition =
      DefinitionOf(call, 1, u"SVR_SendCollection", u" incorrect parameter count:");
  if (!definition) return;
  if (!call.Context().Database().Connected()) {
    LogLine(u"SVR_SendCollection odbc connection is not connected");
    return;
  }
  if (!call.Context().Database().QueryHasRows(definition->query)) {
    LogLinePair(u"SVR_SendCollection ExecSql query failed", definition->query);
  }
}

// identifier [, values...]: the values only in a trusted run.
void ProcessCannedOdbcCom(const ServerCall& call) {
  const auto definition =
      DefinitionOf(call, 1, u"SVR_ProcessOdbcCommand", u" incorrect parameter count:");
  if (!definition) return;
  call.Context().Database().ExecSqlQuery(definition->query);
}

void OdbcQryToDyn(const ServerCall& call) {
  const auto definition =
      DefinitionOf(call, 2, u"SVR_OdbcQryToDyn", u" incorrect parameter count:");
  if (!definition) return;
  call.Context().Database().QueryHasRows(definition->query);
}

// identifier, target, value: "$userPassin1" in the query becomes the value.
void OdbcQryToDyn1USP(const ServerCall& call) {
  const auto definition =
      DefinitionOf(call, 3, u"OdbcQryToDyn1USP", u" incorrect parameter count:");
  if (!definition) return;
  std::u16string query = definition->query;
  const std::u16string_view marker = u"$userPassin1";
  const std::u16string value = FillStatement(u"%s", {call.Arg(2)});
  for (size_t at = query.find(marker); at != std::u16string::npos;
       at = query.find(marker, at + value.size())) {
    query.replace(at, marker.size(), value);
  }
  call.Context().Database().QueryHasRows(query);
}

// table, column, value.
void SyncRDBtoAttribute(const ServerCall& call) {
  if (!call.Require(3, u"SVR_SyncRDBtoAttribute incorrect parameter count:")) return;
  call.Context().Database().QueryHasRows(FillStatement(
      u"SELECT * FROM %s WHERE %s = '%s'", {call.Arg(0), call.Arg(1), call.Arg(2)}));
}

void SyncBaseAttributes(const ServerCall& call) {
  std::u16string selection;
  for (const AttributeDefinition& definition : call.Server().Definitions().TopLevel()) {
    if (definition.type != u"Indexed" && definition.type != u"SecureIndex") continue;
    if (!selection.empty()) selection += u',';
    selection += definition.name;
  }
  std::u16string statement =
      u"SELECT " + selection + u" FROM tblAuthentication WHERE UID = '" +
      FormatUnsigned(call.Uid()) + u"'";
  call.Context().Database().QueryHasRows(statement);
}

}  // namespace

void RegisterCollectionCommands(ServerCommandTable& table) {
  RegisterServerCommand(table, u"SendCollection", SendCollection);
  RegisterServerCommand(table, u"ProcessCannedOdbcCom", ProcessCannedOdbcCom);
  RegisterServerCommand(table, u"OdbcQryToDyn", OdbcQryToDyn);
  RegisterServerCommand(table, u"OdbcQryToDyn1USP", OdbcQryToDyn1USP);
  RegisterServerCommand(table, u"SyncRDBtoAttribute", SyncRDBtoAttribute);
  RegisterServerCommand(table, u"SyncBaseAttributes", SyncBaseAttributes);
}

}  // namespace zy
