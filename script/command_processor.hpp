// ZyCommandProcessor: the client's interpreter. It owns the command registry
// and keyword maps, the pending command queue, and the handler table that
// subsystems register their commands into. Any thread may post text; only
// the main thread processes the queue and dispatches statements.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine_folders.hpp"
#include "script/command_call.hpp"
#include "script/command_clocks.hpp"
#include "script/command_table.hpp"
#include "script/interpreter/interpreter.hpp"
#include "script/interpreter/keyword_maps.hpp"
#include "script/pending_queue.hpp"
#include "script/script_pack.hpp"

namespace zy {

struct PostOptions {
  int32_t delay = 0;
  // Run now. Only the thread that built the processor reads statements; a
  // request from another thread is queued instead.
  bool immediate = false;
  std::span<const uint8_t> payload = {};
  PendingAnchor anchor = 0;
  bool atFront = false;
  bool realTime = false;
  // The text came from outside (a server): it runs untrusted, and so does
  // whatever it posts. Trusted-only commands are refused in it.
  bool untrusted = false;
};

// Reads a script file (engine path) into lines; nullopt when it cannot be opened.
using ScriptFileReader =
    std::function<std::optional<std::vector<std::u16string>>(std::u16string_view path)>;

class ZyCommandProcessor : public ZyInterpreter {
 public:
  static constexpr int kHandlerSlots = 600;
  static constexpr int kTickCommandLimit = 10;

  explicit ZyCommandProcessor(const CommandClocks& clocks, Clock& clock = ProcessClock());
  ~ZyCommandProcessor() override;

  // Registers the handler of a command name of the command map. A name the
  // map does not hold is a programming error: logged and ignored. Handlers
  // of groups 1 and 3 (100..199, 300..399) receive the binary payload.
  void RegisterHandler(std::u16string_view name, CommandHandler handler,
                       uint32_t flags = kCommandPlain);
  bool HasHandler(int id) const { return m_commands.Has(id); }
  const CommandTable<CommandCall>& Commands() const { return m_commands; }

  int LookupKeyword(KeywordMap map, std::u16string_view name) const;
  const NameIdMap& Keywords(KeywordMap map) const;

  bool PostCommandText(std::u16string_view text, const PostOptions& options = {});
  bool ProcessPendingCommands(int max_count);
  void DispatchStatement(std::u16string_view text, size_t& cursor,
                         std::span<const uint8_t> payload = {});
  void RunFirstCommand(std::u16string_view text);
  // Runs every statement of the text at once, with a loop state of its own.
  // Runs nested deeper than kMaxRunDepth are refused and stop their chain.
  void RunText(std::u16string_view text, std::span<const uint8_t> payload = {});

  PendingQueue& Pending() { return m_pending; }
  const CommandClocks& Clocks() const { return m_clocks; }

  // Script files: the line accumulator posts a script's texts ahead of what
  // was queued before it, then runs them.
  void RunScriptLines(const std::vector<std::u16string>& lines);
  // Runs a script by name: the script pack's body of that name when there
  // is one, else the file; folder 0 is the script folder, 1 the per-user
  // folder, anything else no prefix. False when neither can be read.
  bool RunStartupScript(std::u16string_view name, int folder = 0);
  void SetScriptFileReader(ScriptFileReader reader) { m_scriptReader = std::move(reader); }
  // The engine's folders (script and per-user); not owned, outlive the processor.
  void SetFolders(const EngineFolders& folders) { m_folders = &folders; }
  // The loaded script pack, searched by RunStartupScript before the files;
  // null when none is loaded. Setting one replaces the earlier pack.
  ZyBinaryScript* ScriptPack() { return m_scrPak.get(); }
  void SetScriptPack(std::unique_ptr<ZyBinaryScript> pack) { m_scrPak = std::move(pack); }

  bool QuitRequested() const { return m_quit; }
  void RequestQuit() { m_quit = true; }
  void SetSkipNext() { m_skipNext = true; }
  const std::u16string& CloseScript() const { return m_closeScript; }
  void SetCloseScript(std::u16string text) { m_closeScript = std::move(text); }
  int CurrentId() const { return m_currentId; }
  int CurrentGroup() const { return m_currentGroup; }

 private:
  void RegisterCoreCommands();
  void RegisterDynValueCommands();
  void RegisterMacroCommands();

  const CommandClocks& m_clocks;
  const std::thread::id m_mainThread = std::this_thread::get_id();
  std::array<NameIdMap, static_cast<size_t>(KeywordMap::kCount)> m_keywordMaps;
  CommandTable<CommandCall> m_commands{CommandMap(), 1, kHandlerSlots - 1};
  PendingQueue m_pending;
  ScriptFileReader m_scriptReader;
  std::unique_ptr<ZyBinaryScript> m_scrPak;
  const EngineFolders* m_folders;
  std::u16string m_closeScript;
  std::atomic<bool> m_skipNext{false};
  bool m_quit = false;
  int m_currentId = 0;
  int m_currentGroup = 0;
  int m_processingDepth = 0;  // ProcessPendingCommands calls under way
  bool m_untrusted = false;   // the running text is untrusted
};

}  // namespace zy
