// The server commands that read session attributes into the context's
// dynamic values (by the context's session or a public uid), verify an
// address, touch update times, remove old children, dump a collection and
// renew a session's public uid.
#include <optional>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/channel_key.hpp"
#include "server/server.hpp"
#include "server/server_command_support.hpp"
#include "server/session_attribute_ops.hpp"
#include "server/statement_text.hpp"

namespace zy {
namespace {

// Stores `text` in the dynamic value `target`; logs `failed` with the
// target when there is no such value.
void StoreOrLog(const ServerCall& call, const std::u16string& target, std::u16string_view text,
                std::u16string_view failed) {
  // Stores through the context's dynamic values; a false return means the target name is unknown,
  // and only the log line records that the text went nowhere.
  if (!ServerValues(call).SetValue(target, text)) LogLinePair(failed, target);
}

// name [, parent [, middle]], target: 2 to 4 arguments from `f` on.
bool AddressAndTarget(const ServerCall& call, int f, std::u16string_view invalid) {
  // n counts arguments from f on, so with f = 1 a public uid plus name and target gives n = 2; the
  // log reports the full count, not n.
  const int n = call.Count() - f;
  if (n >= 2 && n <= 4) return true;
  LogLineNumber(invalid, call.Count());
  return false;
}

void AttributeToDyn(const ServerCall& call) {
  if (!AddressAndTarget(call, 0, u"AttributeToDyn invalid param count:")) return;
  // The first Count() - 1 arguments form the address, leaving the last one as the target name.
  const AttributeAddress at = ServerAddress(call, 0, call.Count() - 1);
  std::u16string value;
  const int code = OnSession(call.Server(), call.Uid(), [&](ZySession& session) {
    return session.m_attributes.GetValue(at, value);
  });
  // Any failure, including a missing session, logs the name and stores nothing, so the target
  // keeps its old value.
  if (code != kAttributeDone) {
    LogLinePair(u"AttributeToDyn GetAttribValueByName_safe failed:", call.Arg(0));
    return;
  }
  StoreOrLog(call, call.Arg(call.Count() - 1), value, u"AttributeToDyn m_dynValueSystem SetValue:");
}

void AttribChildCountToDyn(const ServerCall& call) {
  if (!AddressAndTarget(call, 0, u"SVR_AttribChildCountToDyn invalid param count:")) return;
  const AttributeAddress at = ServerAddress(call, 0, call.Count() - 1);
  size_t count = 0;
  // The count is of direct children only, written out as unsigned decimal text.
  const int code = OnSession(call.Server(), call.Uid(), [&](ZySession& session) {
    return session.m_attributes.ChildCount(at, count);
  });
  if (code != kAttributeDone) {
    LogLinePair(u"SVR_AttribChildCountToDyn GetAttribValueByName_safe failed:", call.Arg(0));
    return;
  }
  StoreOrLog(call, call.Arg(call.Count() - 1), FormatUnsigned(count),
             u"SVR_AttribChildCountToDyn m_dynValueSystem SetValue:");
}

void VerifyAttribute(const ServerCall& call) {
  if (!call.Require(2, u"ProcessPendingCommands- VerifyAttribute incorrect parameter count:")) {
    return;
  }
  // Require(2) rejects short calls first; AddressAndTarget then also rejects more than four
  // arguments.
  if (!AddressAndTarget(call, 0, u"VerifyAttribute invalid param count:")) return;
  const AttributeAddress at = ServerAddress(call, 0, call.Count() - 1);
  const int code = OnSession(call.Server(), call.Uid(), [&](ZySession& session) {
    return session.m_attributes.Verify(at);
  });
  const std::u16string& target = call.Arg(call.Count() - 1);
  // The result code itself is stored, success or not, so a script reads either kAttributeDone or
  // the reason the address did not resolve.
  if (!ServerValues(call).SetFromInt(target, code)) {
    LogLinePair(u"ProcessPendingCommands- VerifyAttribute setvalue cannot find id:", target);
  }
}

void PublicUIDtoDyn(const ServerCall& call) {
  if (!call.Require(1, u"ProcessPendingCommands- PublicUIDtoDyn incorrect parameter count:")) {
    return;
  }
  uint32_t public_uid = 0;
  // The lambda's return value is ignored; with no session public_uid stays 0 and "0" is stored.
  OnSession(call.Server(), call.Uid(), [&](ZySession& session) {
    public_uid = session.publicUid;
    return int(kAttributeDone);
  });
  StoreOrLog(call, call.Arg(0), FormatUnsigned(public_uid),
             u"ProcessPendingCommands- PublicUIDtoDyn setvalue cannot find id:");
}

// The session of the public uid at argument 0; a text that is no unsigned
// number logs `conversion` with it; an unknown public uid is silent.
std::optional<uint32_t> PublicUidSession(const ServerCall& call, std::u16string_view conversion) {
  const std::optional<uint32_t> public_uid = ParseUnsignedText(call.Arg(0));
  if (!public_uid) {
    LogLinePair(conversion, call.Arg(0));
    return std::nullopt;
  }
  // A nullopt here is the silent unknown-public-uid case; only the log line tells it apart from a
  // text that is no number.
  return call.Server().UidByPublicUid(*public_uid);
}

// public uid, name [, parent [, middle]], target.
bool PublicUidForm(const ServerCall& call, std::u16string_view prefix) {
  const std::u16string p(prefix);
  if (!call.Require(3, p + u" incorrect parameter count:")) return false;
  // Require(3) guarantees public uid, name and target; AddressAndTarget counts from argument 1,
  // which caps the call at five arguments.
  return AddressAndTarget(call, 1, p + u" invalid param count:");
}

void PuidAttributeToDyn(const ServerCall& call) {
  if (!PublicUidForm(call, u"PuidAttributeToDyn")) return;
  const auto uid = PublicUidSession(call, u"PuidAttributeToDyn conversion to ULONG failed:");
  if (!uid) return;
  // The Count() - 2 arguments after the public uid, that is, all but it and the target.
  const AttributeAddress at = ServerAddress(call, 1, call.Count() - 2);
  std::u16string value;
  const int code = OnSession(call.Server(), *uid, [&](ZySession& session) {
    return session.m_attributes.GetValue(at, value);
  });
  // A missing attribute on another session ends silently here, unlike in AttributeToDyn.
  if (code != kAttributeDone) return;
  StoreOrLog(call, call.Arg(call.Count() - 1), value,
             u"PuidAttributeToDyn m_dynValueSystem SetValue:");
}

void PuidAttribUpdTimeToDyn(const ServerCall& call) {
  if (!PublicUidForm(call, u"PuidAttribUpdTimeToDyn")) return;
  const auto uid = PublicUidSession(call, u"PuidAttribUpdTimeToDyn conversion to ULONG failed:");
  if (!uid) return;
  const AttributeAddress at = ServerAddress(call, 1, call.Count() - 2);
  uint32_t ms = 0;
  const int code = OnSession(call.Server(), *uid, [&](ZySession& session) {
    // The update time is the node's millisecond stamp from the tree's clock, renewed by changes
    // and by Touch.
    return session.m_attributes.GetUpdateTime(at, ms);
  });
  if (code != kAttributeDone) {
    LogLinePair(u"PuidAttribUpdTimeToDyn PuidGetAttribUpdTimeByName_safe failed:", call.Arg(1));
    return;
  }
  StoreOrLog(call, call.Arg(call.Count() - 1), FormatUnsigned(ms),
             u"PuidAttribUpdTimeToDyn m_dynValueSystem SetValue:");
}

// name [, parent [, middle]]; the failure line carries the digit of the
// matching form of SetClientAttributeValue (2, 5, 7).
void UpdateAttribTimeStamp(const ServerCall& call) {
  if (!call.Require(1, u"UpdateAttribTimeStamp incorrect parameter count:")) return;
  if (call.Count() > 3) {
    LogLineNumber(u"UpdateAttribTimeStamp invalid param count:", call.Count());
    return;
  }
  // All arguments form the address; nothing is stored, only the node's update time moves.
  const AttributeAddress at = ServerAddress(call, 0, call.Count());
  const int code = OnSession(call.Server(), call.Uid(), [&](ZySession& session) {
    return session.m_attributes.Touch(at);
  });
  if (code >= kAttributeNoParent) {
    // Count() is 1 to 3 here, so the index runs 0 to 2; e.g. name and parent (two arguments) log
    // with "5".
    static constexpr std::u16string_view kDigits[] = {u"2", u"5", u"7"};
    LogLinePair(std::u16string(kDigits[call.Count() - 1]) +
                    u" UpdateAttribTimeStamp UpdateAttribTimeStampByUID_safe failed:",
                call.Arg(0));
  }
}

// public uid, parent, age ms, table, time column.
void RemoveByElapsedTime(const ServerCall& call) {
  if (!call.Require(5, u"RemoveByElapsedTime incorrect parameter count:")) return;
  const auto public_uid = ParseUnsignedText(call.Arg(0));
  if (!public_uid) {
    LogLinePair(u"RemoveByElapsedTime conversion to ULONG failed:", call.Arg(0));
    return;
  }
  const auto uid = call.Server().UidByPublicUid(*public_uid);
  if (!uid) {
    LogLinePair(u"RemoveByElapsedTime failed to find UID by puid:", call.Arg(0));
    return;
  }
  // An age that is not a number becomes 0, so every child whose elapsed time is above zero is
  // removed.
  const auto age = ParseUnsignedText(call.Arg(2));
  size_t removed = 0;
  bool backed = false;
  const int code = OnSession(call.Server(), *uid, [&](ZySession& session) {
    backed = session.databaseBacked;
    return session.m_attributes.RemoveOlderThan({.name = call.Arg(1)}, age.value_or(0), removed);
  });
  // Success and no-change pass; any code above kAttributeUnchanged is logged with its number and
  // nothing is mirrored.
  if (code > kAttributeUnchanged) {
    LogLineNumber(u"Error:Server cSession->m_attributes.RemoveByElapsedTime_safe():", code);
    return;
  }
  // The delete is mirrored only when something was removed and the session is database-backed;
  // arguments 3 and 4 name the table and column, and argument 2 supplies the compared text.
  if (removed == 0 || !backed) return;
  const std::u16string statement =
      FillStatement(u"delete from %s where %s < '%s'", {call.Arg(3), call.Arg(4), call.Arg(2)});
  if (!call.Context().Database().ExecSqlQuery(statement)) {
    LogLine(u"RemoveByElapsedTime_safe failed to exec delete query");
  }
}

// channel attribute, value, collection name, target.
void AttribCollectionToDyn(const ServerCall& call) {
  if (!call.Require(4, u"AttribCollectionToDyn incorrect parameter count:")) return;
  // Finds a session whose attribute at argument 0 holds the value at argument 1; when there is
  // none, or no collection of that name, the command ends silently.
  const auto uid = SessionByAttributeValue(call.Server(), call.Arg(0), call.Arg(1));
  if (!uid) return;
  std::u16string dump;
  const int code = OnSession(call.Server(), *uid, [&](ZySession& session) {
    // e.g. a collection whose children hold "1" (with a child "2") and "3" dumps as "1|2|3|".
    return session.m_attributes.DumpCollection(call.Arg(2), dump);
  });
  if (code != kAttributeDone) return;
  StoreOrLog(call, call.Arg(3), dump, u"AttribCollectionToDyn m_dynValueSystem SetValue:");
}

void GenerateNewPublicUID(const ServerCall& call) {
  if (!call.Require(1, u"GenerateNewPublicUID incorrect parameter count:")) return;
  // A result of 0 stores nothing and logs nothing.
  const uint32_t fresh = call.Server().RenewPublicUid(call.Uid());
  if (fresh == 0) return;
  StoreOrLog(call, call.Arg(0), FormatUnsigned(fresh),
             u"GenerateNewPublicUID setvalue cannot find id:");
}

}  // namespace

void RegisterAttributeReadCommands(ServerCommandTable& table) {
  RegisterServerCommand(table, u"AttributeToDyn", AttributeToDyn);
  RegisterServerCommand(table, u"AttribChildCountToDyn", AttribChildCountToDyn);
  RegisterServerCommand(table, u"VerifyAttribute", VerifyAttribute);
  RegisterServerCommand(table, u"PublicUIDtoDyn", PublicUIDtoDyn);
  RegisterServerCommand(table, u"PuidAttributeToDyn", PuidAttributeToDyn);
  RegisterServerCommand(table, u"PuidAttribUpdTimeToDyn", PuidAttribUpdTimeToDyn);
  RegisterServerCommand(table, u"UpdateAttribTimeStamp", UpdateAttribTimeStamp);
  RegisterServerCommand(table, u"RemoveByElapsedTime", RemoveByElapsedTime);
  RegisterServerCommand(table, u"AttribCollectionToDyn", AttribCollectionToDyn);
  RegisterServerCommand(table, u"GenerateNewPublicUID", GenerateNewPublicUID);
}

}  // namespace zy
