// The server commands that change session attributes: set a value or a
// matrix, add, delete, clear children, by the context's session or by a
// public uid. A change (result 1) of a database-backed session is mirrored
// by a statement on the context's database interface; results of 3 and up
// are logged with the attribute's name.
#include <cmath>
#include <optional>

#include "base/conversions.hpp"
#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/server.hpp"
#include "server/server_command_support.hpp"
#include "server/session_attribute_ops.hpp"
#include "server/statement_text.hpp"

namespace zy {
namespace {

constexpr std::u16string_view kAttrUpdateOne = u"UPDATE %s set %s = '%s' where %s = '%s'";
constexpr std::u16string_view kAttrUpdateTwo =
    u"UPDATE %s set %s = '%s' where %s = '%s' and %s = '%s'";

// One attribute change: where, and the statement that mirrors it.
struct AttrChange {
  AttributeAddress at;
  std::u16string statement;
};

// What a change did to the session: its result code and whether the
// session is mirrored in the database.
struct AttrOutcome {
  int code = kAttributeNoSession;
  bool databaseBacked = false;
};

// Runs `op(tree)` on the session of `uid` under its uid lock.
template <class Op>
AttrOutcome ChangeOnSession(ZyServer& server, uint32_t uid, Op op) {
  AttrOutcome outcome;
  outcome.code = OnSession(server, uid, [&](ZySession& session) {
    outcome.databaseBacked = session.databaseBacked;
    return op(session.m_attributes);
  });
  return outcome;
}

// The mirror statement after a change; the failure line on 3 and up. A
// changed top-level attribute moves the session within the channel named
// after it, so group commands find it under its new value.
void FinishChange(const ServerCall& call, uint32_t uid, const AttrOutcome& outcome,
                  const AttrChange& change, std::u16string_view exec_failed,
                  std::u16string_view failed) {
  if (outcome.code >= kAttributeNoParent) {
    LogLinePair(failed, change.at.name);
    return;
  }
  if (change.at.parent.empty() && change.at.middle.empty()) {
    call.Server().RefileAttribute(uid, change.at.name);
  }
  if (outcome.code != kAttributeDone || !outcome.databaseBacked) return;
  if (call.Server().Definitions().IsNoDatabaseName(change.at.name)) return;
  if (!call.Context().Database().ExecSqlQuery(change.statement)) LogLine(exec_failed);
}

// The uid the command acts for: the context's, or the session of the
// public uid at argument 0 (nullopt, with nothing logged, when none).
std::optional<uint32_t> ActingUid(const ServerCall& call, bool by_public_uid) {
  if (!by_public_uid) return call.Uid();
  return UidOfPublicUidText(call.Server(), call.Arg(0));
}

// name, value; name, value, parent, key column, key value; name, value,
// middle, parent, middle column, key column, key value. From `f` on.
AttrChange ValueForm(const ServerCall& call, int f, int form, uint32_t uid) {
  const std::u16string& name = call.Arg(f);
  const std::u16string& value = call.Arg(f + 1);
  if (form == 2) {
    return {{.name = name},
            FillStatement(call.Server().AttributeUpdateFormat(),
                          {name, value, FormatUnsigned(uid)})};
  }
  if (form == 5) {
    return {{.name = name, .parent = call.Arg(f + 2)},
            FillStatement(kAttrUpdateOne,
                          {call.Arg(f + 2), name, value, call.Arg(f + 3), call.Arg(f + 4)})};
  }
  return {{.name = name, .parent = call.Arg(f + 3), .middle = call.Arg(f + 2)},
          FillStatement(kAttrUpdateTwo, {call.Arg(f + 3), name, value, call.Arg(f + 4),
                                         call.Arg(f + 2), call.Arg(f + 5), call.Arg(f + 6)})};
}

// SetClientAttributeValue (f = 0) and SetAttribValueByPuid (f = 1).
void SetValueCommand(const ServerCall& call, int f, std::u16string_view label) {
  const std::u16string prefix = f == 0 ? u"CMD_SetClientAttributeValue" : std::u16string(label);
  if (!call.Require(f + 2, prefix + u" incorrect parameter count:")) return;
  const int form = call.Count() - f;
  if (form != 2 && form != 5 && form != 7) {
    LogLineNumber(prefix + u" invalid param count:", call.Count());
    return;
  }
  const std::optional<uint32_t> uid = ActingUid(call, f == 1);
  if (!uid) return;
  const AttrChange change = ValueForm(call, f, form, *uid);
  const std::u16string value = call.Arg(f + 1);
  const AttrOutcome outcome = ChangeOnSession(call.Server(), *uid, [&](ZyAttributeTree& tree) {
    return tree.SetValue(change.at, value);
  });
  if (f == 1 && outcome.code == kAttributeNoSession) return;
  const std::u16string exec = f == 0 ? u"SVR_SetClientAttributeValue failed to exec query"
                                     : u"SetAttribValueByPuid failed to exec query";
  FinishChange(call, *uid, outcome, change, exec,
               FormatInt(form) + u" " + prefix + u" UpdateObjectValueByUID failed:");
}

void SetClientAttributeValue(const ServerCall& call) { SetValueCommand(call, 0, {}); }
void SetAttribValueByPuid(const ServerCall& call) {
  SetValueCommand(call, 1, u"SetAttribValueByPuid");
}

// Nine numbers from argument `f` on: finite, with directions of non-zero
// length that are not parallel.
std::optional<Matrix4> MatrixFromNumbers(const ServerCall& call, int f, std::u16string& text) {
  text.clear();
  bool finite = true;
  for (int i = 0; i < 9; ++i) {
    if (i > 0) text += u'|';
    text += call.Arg(f + i);
    finite = finite && IsNumericText(call.Arg(f + i)) && std::isfinite(ToFloat(call.Arg(f + i)));
  }
  if (!finite) return std::nullopt;
  return MatrixFromText(text);
}

std::optional<Matrix4> FiniteMatrixText(std::u16string_view text) {
  const std::optional<Matrix4> matrix = MatrixFromText(text);
  if (!matrix) return std::nullopt;
  for (float element : *matrix) {
    if (!std::isfinite(element)) return std::nullopt;
  }
  return matrix;
}

// The address, statement and matrix of each form; nullopt (logged) when the
// matrix does not parse.
std::optional<std::pair<AttrChange, Matrix4>> MatrixForm(const ServerCall& call) {
  const std::u16string& name = call.Arg(0);
  std::u16string text;
  std::optional<Matrix4> matrix;
  AttrChange change;
  if (call.Count() == 5) {
    text = call.Arg(4);
    matrix = FiniteMatrixText(text);
  } else {
    matrix = MatrixFromNumbers(call, call.Count() - 9, text);
  }
  if (!matrix) {
    LogLinePair(u"SVR_SetClientAttributeMatrix bad format:", name + u" " + text);
    return std::nullopt;
  }
  const std::u16string stored = MatrixToText(*matrix);
  switch (call.Count()) {
    case 10:
      change = {{.name = name},
                FillStatement(call.Server().AttributeUpdateFormat(),
                              {name, stored, FormatUnsigned(call.Uid())})};
      break;
    case 15:
      change = {{.name = name, .parent = call.Arg(1), .middle = call.Arg(2)},
                FillStatement(kAttrUpdateTwo, {call.Arg(1), name, stored, call.Arg(3),
                                               call.Arg(4), call.Arg(5), call.Arg(6)})};
      break;
    default:  // 5 and 13: name, parent, key column, key value, ...
      change = {{.name = name, .parent = call.Arg(1)},
                FillStatement(kAttrUpdateOne, {call.Arg(1), name, stored, call.Arg(2), call.Arg(3)})};
  }
  return std::make_pair(std::move(change), *matrix);
}

void SetClientAttributeMatrix(const ServerCall& call) {
  if (!call.Require(2, u"SVR_SetClientAttributeMatrix incorrect parameter count:")) return;
  const int n = call.Count();
  if (n != 5 && n != 10 && n != 13 && n != 15) {
    LogLineNumber(u"SVR_SetClientAttributeMatrix invalid param count:", n);
    return;
  }
  const auto form = MatrixForm(call);
  if (!form) return;
  const AttrOutcome outcome = ChangeOnSession(call.Server(), call.Uid(), [&](ZyAttributeTree& tree) {
    return tree.SetMatrix(form->first.at, form->second);
  });
  FinishChange(call, call.Uid(), outcome, form->first,
               u"SVR_SetClientAttributeMatrix failed to exec query",
               u"SVR_SetClientAttributeMatrix UpdateObjectValueByUID failed:");
}

// name, value, parent, key column, key value; or name, value, middle,
// parent, middle column, key column, key value. From `f` on.
AttrChange AddForm(const ServerCall& call, int f, int form) {
  const std::u16string& name = call.Arg(f);
  const std::u16string& value = call.Arg(f + 1);
  if (form == 5) {
    return {{.name = name, .parent = call.Arg(f + 2)},
            FillStatement(u"Insert into %s (%s,%s) Values('%s','%s')",
                          {call.Arg(f + 2), call.Arg(f + 3), name, call.Arg(f + 4), value})};
  }
  return {{.name = name, .parent = call.Arg(f + 3), .middle = call.Arg(f + 2)},
          FillStatement(u"Insert into %s (%s,%s,%s) Values('%s','%s','%s')",
                        {call.Arg(f + 3), call.Arg(f + 4), call.Arg(f + 5), name, call.Arg(f + 2),
                         call.Arg(f + 6), value})};
}

// AddClientAttribute (f = 0) and AddClientAttribByPUID (f = 1).
void AddCommand(const ServerCall& call, int f) {
  const std::u16string prefix = f == 0 ? u"SVR_AddClientAttribute" : u"AddClientAttribByPUID";
  const int form = call.Count() - f;
  if (form != 5 && form != 7) {
    LogLineNumber(prefix + u" invalid param count:", call.Count());
    return;
  }
  const std::optional<uint32_t> uid = ActingUid(call, f == 1);
  if (!uid) return;
  const AttrChange change = AddForm(call, f, form);
  const std::u16string value = call.Arg(f + 1);
  const AttrOutcome outcome = ChangeOnSession(call.Server(), *uid, [&](ZyAttributeTree& tree) {
    return tree.Add(change.at, value);
  });
  if (f == 1 && outcome.code == kAttributeNoSession) return;
  FinishChange(call, *uid, outcome, change, prefix + u" failed to exec query",
               prefix + u" AddAttribute_safe failed:");
}

void AddClientAttribute(const ServerCall& call) { AddCommand(call, 0); }
void AddClientAttribByPUID(const ServerCall& call) { AddCommand(call, 1); }

// name, table, name column, key column, key value.
void DeleteClientAttribute(const ServerCall& call) {
  if (call.Count() != 5) {
    LogLineNumber(u"SVR_DeleteClientAttribute invalid param count:", call.Count());
    return;
  }
  const AttrChange change{
      {.name = call.Arg(0)},
      FillStatement(u"Delete from %s where %s = '%s' and %s = '%s'",
                    {call.Arg(1), call.Arg(3), call.Arg(4), call.Arg(2), call.Arg(0)})};
  const AttrOutcome outcome = ChangeOnSession(call.Server(), call.Uid(), [&](ZyAttributeTree& tree) {
    return tree.Delete({}, change.at.name);
  });
  FinishChange(call, call.Uid(), outcome, change,
               u"SVR_DeleteClientAttribute failed to exec query",
               u"SVR_DeleteClientAttribute DeleteAttribute_safe failed:");
}

void ClearAttribSubList(const ServerCall& call) {
  if (!call.Require(1, u"SVR_ClearAttribSubList incorrect parameter count:")) return;
  const AttributeAddress at{.name = call.Arg(0)};
  const int code = OnSession(call.Server(), call.Uid(), [&](ZySession& session) {
    return session.m_attributes.ClearChildren(at);
  });
  if (code >= kAttributeNoParent) {
    LogLinePair(u"SVR_ClearAttribSubList ClearAttribSubList_safe failed:", call.Arg(0));
  }
}

}  // namespace

void RegisterAttributeCommands(ServerCommandTable& table) {
  RegisterServerCommand(table, u"SetClientAttributeValue", SetClientAttributeValue);
  RegisterServerCommand(table, u"SetAttribValueByPuid", SetAttribValueByPuid);
  RegisterServerCommand(table, u"SetClientAttributeMatrix", SetClientAttributeMatrix);
  RegisterServerCommand(table, u"AddClientAttribute", AddClientAttribute);
  RegisterServerCommand(table, u"AddClientAttribByPUID", AddClientAttribByPUID);
  RegisterServerCommand(table, u"DeleteClientAttribute", DeleteClientAttribute);
  RegisterServerCommand(table, u"ClearAttribSubList", ClearAttribSubList);
}

}  // namespace zy
