// Macro commands: DefMacro, RunMacro, RunCmd, RunMacroNow, and the
// conditional post IfElseValueInRange. A macro's parameters reach it
// escape-encoded in the dynamic values ZY_PASS1..ZY_PASS15.
#include "platform/log.hpp"
#include "script/command_processor.hpp"
#include "script/dyn/pass_values.hpp"

namespace zy {
namespace {

// How a run command queues a delayed text.
struct DelayRules {
  bool atFront = false;
  bool negativeOnRealClock = false;  // else a negative delay is never reached
};

// Runs at once, or queues with the delay that only a two-argument call
// carries. The text is a copy: a macro may redefine itself while it runs.
void RunWithDelay(const CommandCall& call, std::u16string text, DelayRules rules) {
  // Arguments 3, 4, ... become ZY_PASS1, ZY_PASS2, ...
  if (call.Count() >= 3) SetPassValues(call.Processor().DynValues(), call.Args().subspan(2));
  const int32_t delay = call.Count() == 2 ? call.Int(1) : 0;
  ZyCommandProcessor& processor = call.Processor();
  if (delay == 0) {
    processor.PostCommandText(text, {.immediate = true});
    return;
  }
  PostOptions options{.delay = delay, .atFront = rules.atFront};
  if (delay < 0 && rules.negativeOnRealClock) {
    options.delay = -delay;
    options.realTime = true;
  }
  processor.PostCommandText(text, options);
}

bool RequireText(const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return false;
  if (!call.Arg(0).empty()) return true;
  LogLine(u"ProcessPendingCommands-CMD_" + std::u16string(call.Name()) + u" param zero in length");
  return false;
}

void DefMacro(const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  call.Processor().Macros().Define(call.Arg(0), call.Arg(1));
}

void RunMacro(const CommandCall& call) {
  if (!RequireText(call)) return;
  const std::u16string* text = call.Processor().Macros().Find(call.Arg(0));
  if (!text) {
    LogLinePair(u"ProcessPendingCommands-CMD_RunMacro cannot find macro:", call.Arg(0));
    return;
  }
  RunWithDelay(call, *text, {.negativeOnRealClock = true});
}

void RunCmd(const CommandCall& call) {
  if (!RequireText(call)) return;
  RunWithDelay(call, call.Arg(0), {.negativeOnRealClock = true});
}

void RunMacroNow(const CommandCall& call) {
  if (!RequireText(call)) return;
  std::u16string text = call.Arg(0);
  if (text[0] == u'@') {
    const auto* macro = call.Processor().Macros().Find(std::u16string_view(text).substr(1));
    text = macro ? *macro : std::u16string();
  }
  RunWithDelay(call, text, {.atFront = true});
}

void IfElseValueInRange(const CommandCall& call) {
  if (!call.RequireArgsOld(5)) return;
  const int32_t value = call.Int(0);
  const bool inside = call.Int(1) <= value && value <= call.Int(2);
  call.Processor().PostCommandText(call.Arg(inside ? 3 : 4));
}

}  // namespace

void ZyCommandProcessor::RegisterMacroCommands() {
  RegisterHandler(u"DefMacro", DefMacro);
  RegisterHandler(u"RunMacro", RunMacro);
  RegisterHandler(u"RunCmd", RunCmd);
  RegisterHandler(u"RunMacroNow", RunMacroNow);
  RegisterHandler(u"IfElseValueInRange", IfElseValueInRange);
}

}  // namespace zy
