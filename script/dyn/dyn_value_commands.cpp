// Commands that add, change and read dynamic values: the AddDyn family, the
// DynValueByID family, SetExternalAsciiToDyn, and the value commands shared
// with the server's set (shared_value_commands.hpp).
#include <algorithm>
#include <cstdlib>

#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "script/command_processor.hpp"
#include "script/dyn/add_dyn_commands.hpp"
#include "script/dyn/shared_value_commands.hpp"

namespace zy {
namespace {

DynValueSystem& Values(const CommandCall& call) { return call.Processor().DynValues(); }

// The AddDyn family's count messages in the client's command set.
constexpr AddDynMessages kAddDynMessages{
    .uLong = u"AddDynULONG long incorrect parameter count:",
    .integer = u"AddDynINT incorrect parameter count:",
    .floating = u"ProcessPendingCommands-CMD_AddDynFLOAT incorrect parameter count:",
};

// The count messages of the value commands the server's set shares.
constexpr SharedValueMessages kSharedValueMessages{
    .setText = u"ProcessPendingCommands-CMD_DYNSetText incorrect parameter count:",
    .parse = u"ProcessPendingCommands- ParseToDyn incorrect parameter count:",
    .parseD = {},
};

// Only looks the value up; scripts use it to test that a value exists.
void GetDynPtrByID(const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  Values(call).GetByName(call.Arg(0));
}

void SetDynValueByID(const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  if (!Values(call).SetValue(call.Arg(0), call.Arg(1))) {
    LogLinePair(u"ProcessPendingCommands-CMD_SetDynValueByID setvalue cannot find id:",
                call.Arg(0));
  }
}

void IncrementDynValueByID(const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  if (!Values(call).Increment(call.Arg(0), call.Arg(1))) {
    LogLinePair(u"ProcessPendingCommands-CMD_IncrementDynValueByID setvalue cannot find id:",
                call.Arg(0));
  }
}

void DecrementDynValueByID(const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  if (!Values(call).Decrement(call.Arg(0), call.Arg(1))) {
    LogLinePair(u"ProcessPendingCommands-CMD_DecrementDynValueByID setvalue cannot find id:",
                call.Arg(0));
  }
}

void DivideDynValueByID(const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  if (!Values(call).Divide(call.Arg(0), call.Int(1))) {
    LogLinePair(u"ProcessPendingCommands-CMD_DivideDynValueByID setvalue cannot find id:",
                call.Arg(0));
  }
}

// a, b, name: name := a - b.
void SubtractDynValueByID(const CommandCall& call) {
  if (!call.RequireArgsOld(3)) return;
  if (!Values(call).SetFromNumber(call.Arg(2), call.Float(0) - call.Float(1))) {
    LogLinePair(u"ProcessPendingCommands-CMD_SubtractDynValueByID dyn id not found:", call.Arg(2));
  }
}

// The payload as 8-bit text, up to its first zero byte.
void SetExternalAsciiToDyn(const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  const auto payload = call.Payload();
  if (payload.empty()) {
    LogLinePair(u"ProcessPendingCommands-CMD_SetExternalAsciiToDyn extern data does not exist:",
                call.Arg(0));
    return;
  }
  const auto end = std::find(payload.begin(), payload.end(), uint8_t{0});
  const std::u16string text(payload.begin(), end);
  if (!Values(call).SetValue(call.Arg(0), text)) {
    LogLinePair(u"ProcessPendingCommands-CMD_SetExternalAsciiToDyn setvalue cannot find id:",
                call.Arg(0));
  }
}

}  // namespace

void ZyCommandProcessor::RegisterDynValueCommands() {
  RegisterAddDynFamily<CommandCall>(
      [this](std::u16string_view name, CommandHandler handler) {
        RegisterHandler(name, std::move(handler));
      },
      kAddDynMessages, Values);
  RegisterHandler(u"GetDynPtrByID", GetDynPtrByID);
  RegisterHandler(u"SetDynValueByID", SetDynValueByID);
  RegisterHandler(u"IncrementDynValueByID", IncrementDynValueByID);
  RegisterHandler(u"DecrementDynValueByID", DecrementDynValueByID);
  RegisterHandler(u"DivideDynValueByID", DivideDynValueByID);
  RegisterHandler(u"SubtractDynValueByID", SubtractDynValueByID);
  RegisterHandler(u"SetExternalAsciiToDyn", SetExternalAsciiToDyn);
  RegisterSharedValueCommands<CommandCall>(
      [this](std::u16string_view name, CommandHandler handler) {
        RegisterHandler(name, std::move(handler));
      },
      kSharedValueMessages, Values);
}

}  // namespace zy
