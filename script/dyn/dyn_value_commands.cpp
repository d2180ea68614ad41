// Commands that add, change and read dynamic values: the AddDyn family, the
// DynValueByID family, DYNSetText, SetExternalAsciiToDyn and ParseToDyn.
#include <algorithm>
#include <cstdlib>

#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "script/command_processor.hpp"
#include "script/dyn/add_dyn_commands.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {
namespace {

DynValueSystem& Values(const CommandCall& call) { return call.Processor().DynValues(); }

// The AddDyn family's count messages in the client's command set.
constexpr AddDynMessages kAddDynMessages{
    .uLong = u"AddDynULONG long incorrect parameter count:",
    .integer = u"AddDynINT incorrect parameter count:",
    .floating = u"ProcessPendingCommands-CMD_AddDynFLOAT incorrect parameter count:",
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

// The range low..high-1 from "max" or "a, b". Equal bounds (a max of 0)
// are refused; bounds given the wrong way round are logged and swapped.
bool RandomBounds(const CommandCall& call, int64_t& low, int64_t& high) {
  low = call.Count() == 3 ? call.Int(1) : 0;
  high = call.Count() == 3 ? call.Int(2) : std::llabs(call.Int(1));
  if (low == high) {
    LogLinePair(u"ProcessPendingCommands- RandomizeDynValueByID value cannot be zero:",
                call.Arg(0));
    return false;
  }
  if (low > high) {
    LogLinePair(u"ProcessPendingCommands- RandomizeDynValueByID minimum above maximum, swapped",
                call.Arg(0));
    std::swap(low, high);
  }
  return true;
}

// name, max: random mod max. name, a, b: a + random mod (b - a).
void RandomizeDynValueByID(const CommandCall& call) {
  if (call.Count() != 2 && call.Count() != 3) {
    LogLineNumber(u"ProcessPendingCommands- RandomizeDynValueByID incorrect parameter count:",
                  call.Count());
    return;
  }
  DynValueSystem& values = Values(call);
  values.Random().Seed(values.ValueClock().NowMs());
  int64_t low = 0, high = 0;
  if (!RandomBounds(call, low, high)) return;
  const int64_t result = low + values.Random().Next() % (high - low);
  if (!values.SetFromNumber(call.Arg(0), static_cast<double>(result))) {
    LogLinePair(u"ProcessPendingCommands- RandomizeDynValueByID setvalue cannot find id:",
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

void DYNSetText(const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  size_t length = 0;
  for (int i = 1; i < call.Count(); ++i) length += call.Arg(i).size();
  if (!TextFits(u"DYNSetText", length)) return;
  std::u16string text;
  text.reserve(length);
  for (int i = 1; i < call.Count(); ++i) text += call.Arg(i);
  if (!Values(call).SetValue(call.Arg(0), text)) {
    LogLinePair(u"ProcessPendingCommands-CMD_DYNSetText setvalue cannot find id:", call.Arg(0));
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

// The field starting at `position`, up to the delimiter or the end; the
// position moves past the delimiter.
std::u16string_view NextField(std::u16string_view text, size_t& position, char16_t delimiter) {
  const size_t start = std::min(position, text.size());
  size_t end = text.find(delimiter, start);
  if (end == std::u16string_view::npos) end = text.size();
  position = end < text.size() ? end + 1 : end;
  return text.substr(start, end - start);
}

// text, position name, delimiter, targets...: each target gets the next
// field; the scan position is stored back.
void ParseToDyn(const CommandCall& call) {
  const ValueCommand command{call.Args(), Values(call)};
  if (!command.Require(3, u"ProcessPendingCommands- ParseToDyn incorrect parameter count:")) return;
  if (call.Arg(2).empty()) {
    LogLine(u"ProcessPendingCommands- ElementsToDyn invalid delimiter");
    return;
  }
  DynValueSystem& values = Values(call);
  std::u16string position_text;
  if (values.GetValue(call.Arg(1), position_text) != DynRead::kDone) {
    LogLinePair(u"ElementsToDyn m_dynValueSystem.GetValue cannot find id:", call.Arg(1));
    return;
  }
  const std::u16string_view text = call.Arg(0);
  const int32_t start = ToInt(position_text);
  if (start < 0 || static_cast<size_t>(start) > text.size()) {
    LogLineNumber(u"ProcessPendingCommands- ParseToDyn start position out of range:", start);
    return;
  }
  size_t position = static_cast<size_t>(start);
  for (int i = 3; i < call.Count(); ++i) {
    if (!values.SetValue(call.Arg(i), NextField(text, position, call.Arg(2)[0]))) {
      LogLinePair(u"ProcessPendingCommands- ElementsToDyn setvalue cannot find id:", call.Arg(i));
      break;
    }
  }
  values.SetFromInt(call.Arg(1), static_cast<int32_t>(position));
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
  RegisterHandler(u"RandomizeDynValueByID", RandomizeDynValueByID);
  RegisterHandler(u"IncrementDynValueByID", IncrementDynValueByID);
  RegisterHandler(u"DecrementDynValueByID", DecrementDynValueByID);
  RegisterHandler(u"DivideDynValueByID", DivideDynValueByID);
  RegisterHandler(u"SubtractDynValueByID", SubtractDynValueByID);
  RegisterHandler(u"DYNSetText", DYNSetText);
  RegisterHandler(u"SetExternalAsciiToDyn", SetExternalAsciiToDyn);
  RegisterHandler(u"ParseToDyn", ParseToDyn);
}

}  // namespace zy
