// ZyServerScriptContext: the interpreter that server scripts run on, with
// the server command set, its own dynamic values and macros. One per owner
// (the server itself, each receive thread), used by one thread at a time.
// Every run carries a trust flag; an untrusted run (a client's script) may
// read at most the server's statement budget, and the runs it starts share
// that budget and that trust, except a macro, which the server wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_table.hpp"
#include "script/interpreter/interpreter.hpp"
#include "server/database_interface.hpp"

namespace zy {

class ZyServer;
class ZyServerScriptContext;

// One run of a script text and the runs nested in it.
struct ServerRun {
  bool trusted = false;
  uint32_t uid = 0;             // the session the script acts for
  std::u16string_view text;     // the outermost text, for the budget's log line
  int32_t statements = 0;       // read so far, counted in untrusted runs only
  bool stopped = false;
};

class ServerCall {
 public:
  ServerCall(ZyServerScriptContext& context, std::u16string_view name,
             std::span<const std::u16string> args, ServerRun& run)
      : m_context(context), m_name(name), m_args(args), m_run(run) {}

  ZyServerScriptContext& Context() const { return m_context; }
  ZyServer& Server() const;
  ServerRun& Run() const { return m_run; }
  uint32_t Uid() const { return m_run.uid; }
  bool Trusted() const { return m_run.trusted; }
  std::u16string_view Name() const { return m_name; }
  int Count() const { return static_cast<int>(m_args.size()); }
  std::span<const std::u16string> Args() const { return m_args; }
  const std::u16string& Arg(int i) const;
  // Logs `text` with the count when there are fewer than `required` arguments.
  bool Require(int required, std::u16string_view text) const;

 private:
  ZyServerScriptContext& m_context;
  std::u16string_view m_name;
  std::span<const std::u16string> m_args;
  ServerRun& m_run;
};

using ServerHandler = std::function<void(const ServerCall&)>;
using ServerCommandTable = CommandTable<ServerCall>;

class ZyServerScriptContext : public ZyInterpreter {
 public:
  // Runs nested deeper than this stop the whole script.
  static constexpr int kMaxNesting = 16;

  ZyServerScriptContext(ZyServer& server, Clock& clock);
  ~ZyServerScriptContext() override;

  // Runs the whole text for the session `uid`. An untrusted run may do the
  // work of kUntrustedWorkBudget, a trusted one that of kRunWorkBudget.
  void ProcessScript(uint32_t uid, std::u16string_view text, bool trusted);
  // A script a client sent: untrusted. The values the session's scripts
  // created (outside the server's own macros) are the session's: they are
  // put in before the script runs and taken out with it, so no other
  // session's script sees them. At most kMaxSessionValues are kept, holding
  // at most kMaxSessionValueUnits text units and bytes in all.
  static constexpr size_t kMaxSessionValues = 64;
  static constexpr size_t kMaxSessionValueUnits = size_t{64} << 10;
  void ProcessClientScript(uint32_t uid, std::u16string_view text);
  // A run started by a command of `caller`: a macro runs trusted with a
  // budget of its own; any other text keeps the caller's trust and budget.
  void RunNested(ServerRun& caller, std::u16string_view text, bool as_macro);

  ZyServer& Server() { return m_server; }
  // The context's own database interface (never connected here).
  ZyServerDatabase& Database() { return m_database; }

 private:
  void RunStatements(ServerRun& run, std::u16string_view text);
  void RestoreSessionValues(uint32_t uid);
  void KeepSessionValues(uint32_t uid, const std::vector<std::u16string>& created);
  bool BudgetLeft(ServerRun& run);
  void DispatchStatement(ServerRun& run, std::u16string_view text, size_t& cursor);

  ZyServer& m_server;
  ZyServerDatabase m_database;
  ServerCommandTable m_commands;
};

// Fills the server command set: a handler for every identifier 2000..2058
// (server_script_commands.cpp), trusted-only as the set's rules say.
void RegisterServerScriptCommands(ServerCommandTable& table);

}  // namespace zy
