// The handlers of the server command set. Built here: RunMacro, RunCmd, Log,
// the AddDyn commands on the context's dynamic values, and the commands
// that send to clients. The attribute, broadcast, collection, snapshot,
// timed-event and AI-zone commands say they are not available yet. In an
// untrusted run a trusted-only command logs its refusal and does nothing.
#include <array>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/conversions.hpp"
#include "script/float_text.hpp"
#include "script/pass_values.hpp"
#include "server/channel_key.hpp"
#include "server/server.hpp"
#include "server/server_command_names.hpp"
#include "server/server_script_context.hpp"

namespace zy {
namespace {

DynValueSystem& Values(const ServerCall& call) { return call.Context().DynValues(); }

std::u16string JoinFrom(const ServerCall& call, int first, std::u16string_view separator) {
  std::u16string text;
  for (int i = first; i < call.Count(); ++i) {
    if (i > first) text += separator;
    text += call.Arg(i);
  }
  return text;
}

// Arguments from `first` on become ZY_PASS1, ZY_PASS2, ... escape-encoded.
void SetPassValues(const ServerCall& call, int first) {
  if (call.Count() > first) zy::SetPassValues(Values(call), call.Args().subspan(first));
}

void RunMacro(const ServerCall& call) {
  if (!call.Require(1, u"ProcessPendingCommands-SVR_RunMacro incorrect parameter count:")) return;
  SetPassValues(call, 1);
  const std::u16string* macro = call.Context().Macros().Find(call.Arg(0));
  if (!macro) {
    LogLinePair(u"ProcessPendingCommands-SVR_RunMacro cannot find macro:", call.Arg(0));
    return;
  }
  const std::u16string text = *macro;  // the run may not outlive a redefinition
  call.Context().RunNested(call.Run(), text, true);
}

// The text comes from whoever called: it keeps that caller's trust.
void RunCmd(const ServerCall& call) {
  if (!call.Require(1, u"Server RunCmd incorrect parameter count:")) return;
  if (call.Arg(0).empty()) return;
  SetPassValues(call, 2);
  const std::u16string text = call.Arg(0);
  call.Context().RunNested(call.Run(), text, false);
}

void Log(const ServerCall& call) {
  if (!call.Require(1, u"ProcessPendingCommands-SVR_Log incorrect parameter count:")) return;
  const std::u16string text = JoinFrom(call, 0, u"");
  // Cut as the client's Log cuts: a script cannot write megabyte lines.
  if (!text.empty()) LogLine(LogExcerpt(text, kLogCommandUnits));
}

void AddDynString(const ServerCall& call) {
  if (!call.Require(2, u"ProcessPendingCommands-CMD_AddDynSTRING incorrect parameter count:")) {
    return;
  }
  if (call.Count() == 4) {
    const DynVector v{static_cast<float>(ToFloat(call.Arg(1))), static_cast<float>(ToFloat(call.Arg(2))),
                      static_cast<float>(ToFloat(call.Arg(3)))};
    Values(call).AddVector(call.Arg(0), v);
    return;
  }
  if (!TextFits(u"AddDynSTRING", call.Arg(1).size())) return;
  Values(call).AddString(call.Arg(0), call.Arg(1));
}

void AddDynList(const ServerCall& call) {
  if (call.Require(1, u"AddDynList incorrect parameter count:")) Values(call).AddList(call.Arg(0));
}

void AddDynMatrix(const ServerCall& call) {
  if (!call.Require(1, u"ProcessPendingCommands- AddDynMATRIX incorrect parameter count:")) return;
  const auto text = call.Count() >= 2 ? std::optional<std::u16string_view>(call.Arg(1))
                                      : std::nullopt;
  Values(call).AddMatrix(call.Arg(0), NewMatrixValue(call.Arg(0), text));
}

void AddDynInt(const ServerCall& call) {
  if (call.Require(2, u"ProcessPendingCommands-AddDynINT incorrect parameter count:")) {
    Values(call).AddInt(call.Arg(0), ToInt(call.Arg(1)));
  }
}

void AddDynFloat(const ServerCall& call) {
  if (call.Require(2, u"ProcessPendingCommands-AddDynFLOAT incorrect parameter count:")) {
    Values(call).AddFloat(call.Arg(0), static_cast<float>(ToFloat(call.Arg(1))));
  }
}

void AddDynULong(const ServerCall& call) {
  if (!call.Require(1, u"ProcessPendingCommands-AddDynULONG incorrect parameter count:")) return;
  DynValueSystem& values = Values(call);
  values.AddULong(call.Arg(0),
                  call.Count() >= 2 ? ToUnsigned(call.Arg(1)) : values.ValueClock().NowMs());
}

void AddDynUInt(const ServerCall& call) {
  if (call.Require(2, u"ProcessPendingCommands- AddDynUINT incorrect parameter count:")) {
    Values(call).AddUInt(call.Arg(0), ToUnsigned(call.Arg(1)));
  }
}

void SendScriptToClient(const ServerCall& call) {
  if (!call.Require(2, u"SendScriptToClient incorrect parameter count:")) return;
  call.Server().SendScriptToSession(call.Uid(), call.Arg(1), ToFlag(call.Arg(0)));
}

void SendScriptToPuid(const ServerCall& call) {
  if (!call.Require(3, u"SendScriptToPuid incorrect parameter count:")) return;
  const std::optional<uint32_t> puid = ParseUnsignedText(call.Arg(0));
  if (!puid) {
    LogLinePair(u"SendScriptToPuid conversion to ULONG failed:", call.Arg(0));
    return;
  }
  if (auto uid = call.Server().UidByPublicUid(*puid)) {
    call.Server().SendScriptToSession(*uid, call.Arg(2), ToFlag(call.Arg(1)));
  }
}

void SendCmdToClient(const ServerCall& call) {
  if (!call.Require(3, u"SendCmdToClient incorrect parameter count:")) return;
  const std::u16string text = u"RunMacro(" + JoinFrom(call, 1, u",") + u")";
  call.Server().SendScriptToSession(call.Uid(), text, ToFlag(call.Arg(0)));
}

void NotAvailable(const ServerCall& call) {
  LogLinePair(u"ZyServer::ProcessScript command not available yet", call.Name());
}

ServerHandler Guarded(int id, ServerHandler handler) {
  const ServerCommandRule& rule = ServerRule(id);
  if (!rule.trustedOnly) return handler;
  return [&rule, handler](const ServerCall& call) {
    if (call.Trusted()) {
      handler(call);
    } else if (rule.refusalNamesArgument) {
      LogLinePair(rule.refusal, call.Arg(0));
    } else {
      LogLine(rule.refusal);
    }
  };
}

std::array<ServerHandler, kServerCommandCount> BuildHandlers() {
  std::array<ServerHandler, kServerCommandCount> table;
  table.fill(NotAvailable);
  auto set = [&table](int id, ServerHandler handler) {
    table[static_cast<size_t>(id - kFirstServerCommandId)] = std::move(handler);
  };
  set(2009, AddDynString);
  set(2010, AddDynList);
  set(2011, RunMacro);
  set(2018, SendScriptToClient);
  set(2019, SendScriptToPuid);
  set(2020, SendCmdToClient);
  set(2021, Log);
  set(2033, AddDynMatrix);
  set(2040, AddDynInt);
  set(2041, AddDynFloat);
  set(2042, AddDynULong);
  set(2046, AddDynUInt);
  set(2058, RunCmd);
  for (int id = kFirstServerCommandId; id <= kLastServerCommandId; ++id) {
    auto& slot = table[static_cast<size_t>(id - kFirstServerCommandId)];
    slot = Guarded(id, slot);
  }
  return table;
}

}  // namespace

const ServerHandler& ServerCommandHandler(int id) {
  static const std::array<ServerHandler, kServerCommandCount> handlers = BuildHandlers();
  return handlers[static_cast<size_t>(id - kFirstServerCommandId)];
}

}  // namespace zy
