// The handlers of the server command set. Built here: RunMacro, RunCmd, Log,
// the value commands shared with the client's set on the context's dynamic
// values, and the commands that send to clients; the other groups register
// from their own files. The AI-zone commands say they are not available
// yet. In an untrusted run a trusted-only command logs its refusal and does
// nothing.
#include "base/conversions.hpp"
#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/dyn/add_dyn_commands.hpp"
#include "net/binary_commands.hpp"
#include "script/dyn/pass_values.hpp"
#include "script/dyn/shared_value_commands.hpp"
#include "script/log_command.hpp"
#include "server/channel_key.hpp"
#include "server/server.hpp"
#include "server/server_command_names.hpp"
#include "server/server_command_support.hpp"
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

// A client's text is marked as the client's and kept on one line, so it
// cannot pass for a line the server wrote.
void Log(const ServerCall& call) {
  if (!call.Require(1, u"ProcessPendingCommands-SVR_Log incorrect parameter count:")) return;
  if (call.Trusted()) {
    LogScriptLine(call.Args());
    return;
  }
  std::u16string text = JoinFrom(call, 0, u"");
  if (text.empty()) return;
  text = u"Log from client " + call.Server().UserNameOf(call.Uid()).value_or(u"") + u": " + text;
  for (char16_t& unit : text) {
    if (unit < 0x20 || unit == 0x7F) unit = u' ';
  }
  LogScriptLine(std::span<const std::u16string>(&text, 1));
}

// The value commands the client's set has too, with the server's texts.
constexpr SharedValueMessages kSharedValueMessages{
    .setText = u"DYNSetText incorrect parameter count:",
    .parse = u"SVR- ParseToDyn incorrect parameter count:",
    .parseD = u"SVR- ParseToDynD incorrect parameter count:",
};

void GetUIntFromBinary(const ServerCall& call) {
  ReadUIntFromBinary({call.Args(), Values(call)},
                     {u" GetUIntFromBinary incorrect parameter count:",
                      u" GetUIntFromBinary cannot find dyn binary holder:", u"GetUIntFromBinary"});
}

// The AddDyn family's count messages in the server's command set.
constexpr AddDynMessages kAddDynMessages{
    .uLong = u"ProcessPendingCommands-AddDynULONG incorrect parameter count:",
    .integer = u"ProcessPendingCommands-AddDynINT incorrect parameter count:",
    .floating = u"ProcessPendingCommands-AddDynFLOAT incorrect parameter count:",
};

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

// ServerRule answers an identifier outside the set with an open rule.
uint32_t RuleFlags(int id) { return ServerRule(id).trustedOnly ? kTrustedOnly : kCommandPlain; }

void NotAvailable(const ServerCall& call) {
  LogLinePair(u"ZyServer::ProcessScript command not available yet", call.Name());
}

}  // namespace

void RegisterServerCommand(ServerCommandTable& table, std::u16string_view name,
                           ServerHandler handler) {
  table.Register(name, std::move(handler), RuleFlags(table.IdOf(name)));
}

// Each command is trusted-only as the set's rule for its identifier says;
// the commands not built yet say so.
void RegisterServerScriptCommands(ServerCommandTable& table) {
  for (int id = kFirstServerCommandId; id <= kLastServerCommandId; ++id) {
    table.Register(id, NotAvailable, RuleFlags(id));
  }
  auto set = [&table](std::u16string_view name, ServerHandler handler) {
    table.Register(name, std::move(handler), RuleFlags(table.IdOf(name)));
  };
  RegisterAddDynFamily<ServerCall>(set, kAddDynMessages, Values);
  RegisterSharedValueCommands<ServerCall>(set, kSharedValueMessages, Values);
  set(u"GetUIntFromBinary", GetUIntFromBinary);
  set(u"RunMacro", RunMacro);
  set(u"SendScriptToClient", SendScriptToClient);
  set(u"SendScriptToPuid", SendScriptToPuid);
  set(u"SendCmdToClient", SendCmdToClient);
  set(u"Log", Log);
  set(u"RunCmd", RunCmd);
  RegisterAttributeCommands(table);
  RegisterAttributeReadCommands(table);
  RegisterTimedEventCommands(table);
  RegisterBroadcastCommands(table);
  RegisterCollectionCommands(table);
  RegisterSvrDbSyncCommands(table);
}

}  // namespace zy
