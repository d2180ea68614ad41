// Running server scripts: the statement loop, the budget of untrusted runs,
// nesting, and dispatch into the server command set.
#include "server/server_script_context.hpp"

#include "platform/log.hpp"
#include "script/dyn/dyn_list.hpp"
#include "script/interpreter/text_scan.hpp"
#include "server/server.hpp"
#include "server/server_command_names.hpp"

namespace zy {

namespace {

// A trusted-only command in a client's script: the line its rule gives.
void LogRefusal(int id, const ServerCall& call) {
  // The refusal text comes from the rule for this command's identifier. When the rule asks for it,
  // the first argument is logged with that text. A call with no arguments logs an empty string,
  // because Arg(0) then returns the shared empty value.
  const ServerCommandRule& rule = ServerRule(id);
  if (rule.refusalNamesArgument) {
    LogLinePair(rule.refusal, call.Arg(0));
  } else {
    LogLine(rule.refusal);
  }
}

// Roughly the units a value holds, to cap what a session keeps.
size_t HeldUnits(const DynValue& value) {
  // Each value costs 16 units plus its text and binary sizes, and each list element adds 16 plus
  // its text plus every property's name and value lengths. For example, a value with a 4-unit
  // text, no binary and no list counts 20.
  size_t units = 16 + value.text.size() + value.binary.size();
  if (value.list) {
    for (const CZyDynListEle& element : value.list->Elements()) {
      units += 16 + element.text.size();
      for (const ZyProperty& property : element.properties) {
        units += property.name.size() + property.value.size();
      }
    }
  }
  return units;
}

}  // namespace

ZyServer& ServerCall::Server() const { return m_context.Server(); }

const std::u16string& ServerCall::Arg(int i) const {
  static const std::u16string empty;
  // Any index outside [0, Count()), negative ones included, yields the same static empty string.
  // Handlers can therefore read optional arguments without checking the count first.
  return (i >= 0 && i < Count()) ? m_args[static_cast<size_t>(i)] : empty;
}

bool ServerCall::Require(int required, std::u16string_view text) const {
  if (Count() >= required) return true;
  LogLineNumber(text, Count());
  return false;
}

ZyServerScriptContext::ZyServerScriptContext(ZyServer& server, Clock& clock)
    : ZyInterpreter(clock),
      m_server(server),
      m_commands(CommandMap(), kFirstServerCommandId, kLastServerCommandId) {
  // Names are registered before the handlers, since RegisterServerScriptCommands looks up each
  // handler's identifier with table.IdOf(name).
  CommandMap().RegisterAll(ServerCommandNames());
  RegisterServerScriptCommands(m_commands);
}

ZyServerScriptContext::~ZyServerScriptContext() = default;

void ZyServerScriptContext::ProcessScript(uint32_t uid, std::u16string_view text, bool trusted) {
  ServerRun run{.trusted = trusted, .uid = uid, .text = text};
  // The work limit is set anew for each top-level run. Trusted runs get kRunWorkBudget and client
  // runs get kUntrustedWorkBudget.
  Budget().SetWorkLimit(trusted ? kRunWorkBudget : kUntrustedWorkBudget);
  RunStatements(run, text);
}

void ZyServerScriptContext::ProcessClientScript(uint32_t uid, std::u16string_view text) {
  std::vector<std::u16string> created;
  // Values created during the client's run are recorded by name so they can be taken back into the
  // session afterwards. Tracking is switched off before KeepSessionValues hands them over.
  DynValues().TrackCreated(&created);
  RestoreSessionValues(uid);
  ProcessScript(uid, text, false);
  DynValues().TrackCreated(nullptr);
  KeepSessionValues(uid, created);
}

void ZyServerScriptContext::RestoreSessionValues(uint32_t uid) {
  std::vector<std::unique_ptr<DynValue>> values;
  // The swap happens under the session lock and leaves the session's list empty until
  // KeepSessionValues refills it.
  if (ZyLockedSession session = m_server.FindSession(uid)) values.swap(session->scriptValues);
  for (auto& value : values) DynValues().Put(std::move(value));
}

void ZyServerScriptContext::KeepSessionValues(uint32_t uid,
                                              const std::vector<std::u16string>& created) {
  std::vector<std::unique_ptr<DynValue>> values;
  size_t units = 0;
  long long dropped = 0;
  for (const std::u16string& name : created) {
    std::unique_ptr<DynValue> value = DynValues().Take(name);
    if (!value) continue;
    const size_t held = HeldUnits(*value);
    // Over the count or unit cap, a value is dropped and destroyed here, after being taken out of
    // the context. The loop continues, so a later, smaller value can still fit under the unit cap.
    if (values.size() >= kMaxSessionValues || units + held > kMaxSessionValueUnits) {
      ++dropped;
      continue;
    }
    units += held;
    values.push_back(std::move(value));
  }
  if (dropped > 0) LogLineNumber(u"ZyServer session script values full, dropped:", dropped);
  // If the session is gone by now, the kept values die with the local vector.
  if (ZyLockedSession session = m_server.FindSession(uid)) session->scriptValues.swap(values);
}

void ZyServerScriptContext::RunNested(ServerRun& caller, std::u16string_view text,
                                      bool as_macro) {
  if (RunDepth() >= kMaxNesting) {
    LogLinePair(u"ZyServer::ProcessScript nesting limit reached, script stopped", text);
    // Unwinding stops every enclosing RunStatements loop, not just this call.
    StartUnwinding();
    return;
  }
  if (!as_macro) {
    // RunCmd text shares the caller's run: its trust, its statement count and its stop flag.
    RunStatements(caller, text);
    return;
  }
  // What the server's own macro creates is the server's: kept.
  std::vector<std::u16string>* tracker = DynValues().CreatedTracker();
  // Tracking is paused for the macro, so values it creates are not taken into the client's
  // session. The caller's tracker is restored afterwards.
  DynValues().TrackCreated(nullptr);
  ServerRun macro{.trusted = true, .uid = caller.uid, .text = text};
  RunStatements(macro, text);
  DynValues().TrackCreated(tracker);
  // The macro is trusted and counts its own statements, but a stop inside it still stops the
  // caller.
  if (macro.stopped) caller.stopped = true;
}

void ZyServerScriptContext::RunStatements(ServerRun& run, std::u16string_view text) {
  const TextRun text_run(*this, text);
  // A client's script must not read or write the server's files through
  // text-list sub-functions; the caller's setting comes back afterwards.
  const bool file_access = DynValues().FileAccess();
  // File access follows this run's trust only while it lasts. A trusted macro nested in a client
  // run gets access just for its own statements.
  DynValues().SetFileAccess(run.trusted);
  size_t cursor = 0;
  while (!run.stopped && !Unwinding()) {
    // Blanks after the last statement are not one more statement.
    while (cursor < text.size() && IsBlankChar(text[cursor])) ++cursor;
    if (cursor >= text.size() || !BudgetLeft(run)) break;
    DispatchStatement(run, text, cursor);
    // Only untrusted runs are counted, and BudgetLeft checks the count before each statement.
    if (!run.trusted) ++run.statements;
  }
  DynValues().SetFileAccess(file_access);
}

bool ZyServerScriptContext::BudgetLeft(ServerRun& run) {
  // Trusted runs never stop here. A client run logs once, then its stopped flag ends the loop.
  if (run.trusted || run.statements <= m_server.MaxStatements()) return true;
  std::u16string user = m_server.UserNameOf(run.uid).value_or(
      u"error aquireing username by UID of context");
  LogLinePair(u"Error 999, max script line count from client reached, username:" + user + u" ",
              run.text);
  run.stopped = true;
  return false;
}

void ZyServerScriptContext::DispatchStatement(ServerRun& run, std::u16string_view text,
                                              size_t& cursor) {
  // A statement FillFunctionData cannot fill is not dispatched.
  if (!FillFunctionData(text, cursor)) return;
  const std::u16string& name = CurrentName();
  const int id = CurrentCommandId();
  const ServerCommandTable::Command* command = m_commands.Find(id);
  if (!command) {
    LogLinePair(u"ZyServer::ProcessScript command not found:", name);
    return;
  }
  const ServerCall call(*this, name, Args(), run);
  // The trust check comes before the handler runs, so a refused command has no effect beyond its
  // log line.
  if (command->Has(kTrustedOnly) && !run.trusted) {
    LogRefusal(id, call);
    return;
  }
  const NestedStatements nested(*this);
  command->handler(call);
}

}  // namespace zy
