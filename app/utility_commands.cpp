// WriteTextToFile, ClearTextFile, FrameSpeedAdjustToDyn, ToolsDirToDyn,
// SetScriptIdeColors, CallBrowser, AutoStartCfgToDyn and FpsToDyn.
#include "app/utility_commands.hpp"

#include "app/autostart_config.hpp"
#include "app/engine.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/text_file.hpp"

namespace zy {
namespace {

// Text files of scripts live in the per-user folder, under plain names only.
bool UserFilePath(ZyEngine& engine, const CommandCall& call, std::string& host_path) {
  const std::u16string& name = call.Arg(0);
  // IsPlainFileName checks the name before it is joined to the user folder; a refused name is
  // logged with the command's name, and the call does nothing.
  if (!IsPlainFileName(name)) {
    LogLinePair(std::u16string(call.Name()) + u" refused file name", name);
    return false;
  }
  host_path = ToHostPath(engine.Folders().user + name);
  return true;
}

void WriteTextToFile(ZyEngine& engine, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  std::string path;
  if (!UserFilePath(engine, call, path)) return;
  std::u16string line;
  // Arguments 1 onward are joined with no separator, and the line gets a trailing newline:
  // (log.txt, a, b) appends "ab".
  for (int i = 1; i < call.Count(); ++i) line += call.Arg(i);
  AppendTextFile(path, line + u"\n");  // a file that cannot be opened is skipped
}

void ClearTextFile(ZyEngine& engine, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  std::string path;
  // Truncates by writing empty text; a refused name leaves the file untouched.
  if (UserFilePath(engine, call, path)) WriteTextFile(path, u"");
}

// A frame longer than 16 ms scales by its length / 16, times the optional
// scale; the factor is stored in the target and multiplies the further values.
void FrameSpeedAdjustToDyn(ZyEngine& engine, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  const uint32_t last = engine.Timing().LastFrameMs();
  const float scale = call.Count() >= 2 ? static_cast<float>(call.Float(1)) : 1.0f;
  // Example: a 32 ms frame at scale 2 gives 32 × 0.0625 × 2 = 4; a 10 ms frame gives just the
  // scale.
  const float factor = last > 16 ? static_cast<float>(last) * 0.0625f * scale : scale;
  DynValueSystem& values = engine.Commands().DynValues();
  if (!values.SetFromNumber(call.Arg(0), factor)) {
    LogLinePair(u"FrameSpeedAdjustToDyn setvalue cannot find id:", call.Arg(0));
    return;
  }
  // Arguments from index 2 are dyn values multiplied in place by the factor; the first unknown id
  // stops the loop, and the ones before it stay scaled.
  for (int i = 2; i < call.Count(); ++i) {
    float value = 0.0f;
    if (!values.GetFloat(call.Arg(i), value)) {
      LogLinePair(u"FrameSpeedAdjustToDyn getvalue cannot find id:", call.Arg(i));
      return;
    }
    if (!values.SetFromNumber(call.Arg(i), value * factor)) {
      LogLinePair(u"FrameSpeedAdjustToDyn setvalue cannot find id:", call.Arg(i));
      return;
    }
  }
}

void ToolsDirToDyn(ZyEngine& engine, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  if (!engine.Commands().DynValues().SetValue(call.Arg(0), engine.Folders().tools)) {
    LogLinePair(u"ToolsDirToDyn SetValue name failed:", call.Arg(0));
  }
}

void SetScriptIdeColors(ZyEngine& engine, const CommandCall& call) {
  // The first 18 integer arguments fill the array in order.
  if (!call.RequireArgs(18)) return;
  auto& colors = engine.ScriptIdeColors();
  for (size_t i = 0; i < colors.size(); ++i) colors[i] = call.Int(static_cast<int>(i));
}

void AutoStartCfgToDyn(ZyEngine& engine, const CommandCall& call) {
  if (!call.RequireArgs(6)) return;
  const auto lines = ReadAutoStartCfgLines(engine.UserFolder());
  // A config that cannot be read leaves every dyn value unchanged.
  if (!lines) return;
  for (int i = 0; i < 6; ++i) {
    // i = 0 reads index 2 and i = 5 reads index 12, skipping the lines between; a short file gives
    // empty text for the missing ones.
    const size_t line = 2 + 2 * static_cast<size_t>(i);  // value lines 3, 5, ... 13
    const std::u16string value = line < lines->size() ? (*lines)[line] : std::u16string();
    if (!engine.Commands().DynValues().SetValue(call.Arg(i), value)) {
      LogLinePair(u"AutoStartCfgToDyn setvalue cannot find id:", call.Arg(i));
      return;
    }
  }
}

void FpsToDyn(ZyEngine& engine, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  const uint32_t last = engine.Timing().LastFrameMs();
  // While no frame time is recorded yet, nothing is set, which also avoids dividing by zero.
  if (last == 0) return;
  DynValueSystem& values = engine.Commands().DynValues();
  if (!values.GetByName(call.Arg(0))) {
    LogLinePair(u"FpsToDyn m_dynValueSystem.GetValue cannot find id:", call.Arg(0));
    return;
  }
  // The result is truncated to an integer: a 16 ms frame gives 62, not 62.5.
  values.SetFromInt(call.Arg(0), static_cast<int32_t>(1000.0 / last));
}

}  // namespace

void RegisterUtilityCommands(ZyEngine& engine) {
  using Handler = void (*)(ZyEngine&, const CommandCall&);
  const std::pair<const char16_t*, Handler> commands[] = {
      {u"WriteTextToFile", WriteTextToFile},
      {u"ClearTextFile", ClearTextFile},
      {u"FrameSpeedAdjustToDyn", FrameSpeedAdjustToDyn},
      {u"ToolsDirToDyn", ToolsDirToDyn},
      {u"SetScriptIdeColors", SetScriptIdeColors},
      {u"AutoStartCfgToDyn", AutoStartCfgToDyn},
      {u"FpsToDyn", FpsToDyn},
  };
  // Each handler captures the engine by reference and forwards the call with it.
  for (const auto& [name, handler] : commands) {
    engine.Commands().RegisterHandler(
        name, [&engine, handler](const CommandCall& call) { handler(engine, call); });
  }
  // CallBrowser is registered so scripts can call it, but it only logs a line.
  engine.Commands().RegisterHandler(u"CallBrowser", [](const CommandCall&) {
    LogLine(u"CallBrowser is not handled on current platform");
  });
}

}  // namespace zy
