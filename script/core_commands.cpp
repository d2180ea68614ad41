// Commands of the command processor itself: the log, script files, the
// apostrophe rule, the pending queue, quitting and the close script.
#include "script/command_processor.hpp"
#include "script/log_command.hpp"

namespace zy {
namespace {

void LogCommand(const CommandCall& call) { LogScriptLine(call.Args()); }

void RunStartupScriptCommand(const CommandCall& call) {
  // The folder is 0, the script folder, when only a name is given. Whether the script could be
  // read is not reported.
  call.Processor().RunStartupScript(call.Arg(0), call.Count() >= 2 ? call.Int(1) : 0);
}

void SetUseApostropheState(const CommandCall& call) {
  // A missing argument is logged in the older handlers' form.
  if (!call.RequireArgsOld(1)) return;
  call.Processor().SetUseApostrophe(call.Flag(0));
}

void RemoveAllScriptsWithDelay(const CommandCall& call) {
  auto& pending = call.Processor().Pending();
  // Argument 0 is not read. With a second argument, every record whose delay, taken as unsigned,
  // equals it is removed. Without one, every delayed record is removed and only those with delay 0
  // stay.
  if (call.Count() >= 2) {
    const uint32_t delay = call.Unsigned(1);
    pending.RemoveIf([delay](const PendingCommand& r) { return uint32_t(r.delay) == delay; });
  } else {
    pending.RemoveIf([](const PendingCommand& r) { return r.delay != 0; });
  }
}

void QuitApp(const CommandCall& call) { call.Processor().RequestQuit(); }

void SetOnCloseScript(const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  call.Processor().SetCloseScript(call.Arg(0));
}

}  // namespace

// Each name must be in ClientCommandNames; a name that is not is logged and ignored by
// RegisterHandler.
void ZyCommandProcessor::RegisterCoreCommands() {
  RegisterHandler(u"Log", LogCommand);
  RegisterHandler(u"RunStartupScript", RunStartupScriptCommand);
  RegisterHandler(u"SetUseApostropheState", SetUseApostropheState);
  RegisterHandler(u"RemoveAllScriptsWithDelay", RemoveAllScriptsWithDelay);
  RegisterHandler(u"QuitApp", QuitApp);
  RegisterHandler(u"SetOnCloseScript", SetOnCloseScript);
}

}  // namespace zy
