// Command registry, pending queue processing and dispatch.
#include "script/command_processor.hpp"

#include <thread>

#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/text_file.hpp"
#include "script/command_names.hpp"

namespace zy {
namespace {

// The engine path is turned into a host path before reading. The lines, or nullopt, come straight
// from ReadTextFileLines.
std::optional<std::vector<std::u16string>> ReadHostScript(std::u16string_view path) {
  return ReadTextFileLines(ToHostPath(path));
}

// Until the engine hands its own: scripts from the current directory, no
// per-user folder.
const EngineFolders kNoFolders{};

// Handler groups by hundreds; groups 1 and 3 receive the binary payload.
constexpr int kLastGroup = 5;
// The group is the command id divided by 100, so id 157 is in group 1 and takes the payload, while
// id 257 is in group 2 and does not.
bool GroupTakesPayload(int group) { return group == 1 || group == 3; }

}  // namespace

ZyCommandProcessor::ZyCommandProcessor(const CommandClocks& clocks, Clock& clock)
    : ZyInterpreter(clock),
      m_clocks(clocks),
      m_scriptReader(ReadHostScript),
      m_folders(&kNoFolders) {
  // The keyword and command maps are filled before any Register call. RegisterHandler and the
  // table resolve names through CommandMap(), so a handler registered earlier would be logged as
  // unknown.
  for (size_t i = 0; i < m_keywordMaps.size(); ++i) {
    m_keywordMaps[i].RegisterAll(KeywordMapEntries(static_cast<KeywordMap>(i)));
  }
  CommandMap().RegisterAll(ClientCommandNames());
  RegisterCoreCommands();
  RegisterDynValueCommands();
  RegisterMacroCommands();
}

ZyCommandProcessor::~ZyCommandProcessor() = default;

void ZyCommandProcessor::RegisterHandler(std::u16string_view name, CommandHandler handler,
                                         uint32_t flags) {
  // An unknown name looks up as 0, which is group 0, so it gets no payload flag. The table's
  // Register then logs it and drops it, because 0 is below the first id, 1.
  if (GroupTakesPayload(CommandMap().LookupId(name) / 100)) flags |= kTakesPayload;
  m_commands.Register(name, std::move(handler), flags);
}

int ZyCommandProcessor::LookupKeyword(KeywordMap map, std::u16string_view name) const {
  return Keywords(map).LookupId(name);
}

const NameIdMap& ZyCommandProcessor::Keywords(KeywordMap map) const {
  return m_keywordMaps[static_cast<size_t>(map)];
}

bool ZyCommandProcessor::PostCommandText(std::u16string_view text, const PostOptions& options) {
  // Empty text and text that starts with '/' are refused and nothing is queued.
  if (text.empty() || text[0] == u'/') return false;

  PendingCommand record;
  record.delay = options.delay;
  // What an untrusted text posts on the main thread is untrusted too.
  const bool on_main = std::this_thread::get_id() == m_mainThread;
  record.untrusted = options.untrusted || (on_main && m_untrusted);
  // In the "@N rest" form the digits after '@', up to the first space, replace options.delay. The
  // text kept starts at that space, so "@500 Log hi" queues " Log hi" with a delay of 500. This
  // form is never run immediately.
  if (text[0] == u'@') {
    size_t space = text.find(u' ');
    if (space == std::u16string_view::npos) space = text.size();
    record.delay = ToInt(text.substr(1, space - 1));
    record.text.assign(text.substr(space));
  } else if (options.immediate && on_main) {
    const bool was = m_untrusted;
    m_untrusted = record.untrusted;
    RunText(text);
    m_untrusted = was;
    return true;
  } else {
    record.text.assign(text);
  }
  record.realTime = options.realTime;
  if (!options.payload.empty()) {
    // A 0 byte is appended to the copied payload. ProcessPendingCommands drops that byte again
    // before handing the payload to the handler.
    record.payload.assign(options.payload.begin(), options.payload.end());
    record.payload.push_back(0);
  }
  m_pending.Insert(std::move(record), options.anchor, options.atFront);
  return true;
}

bool ZyCommandProcessor::ProcessPendingCommands(int max_count) {
  // A set skip flag is consumed here: this one call runs nothing and returns false.
  if (m_skipNext.exchange(false)) return false;
  ++m_processingDepth;
  bool more = true;
  // The call returns true when max_count records ran and more may be ready, and false once nothing
  // was ready to take.
  for (int n = 0; n < max_count && more; ++n) {
    auto record = m_pending.TakeReady(m_clocks.GameClockMs(), m_clocks.RealClockMs());
    more = record.has_value();
    if (!more) break;
    std::span<const uint8_t> payload;
    // size() - 1 strips the 0 byte that PostCommandText appended.
    if (!record->payload.empty()) payload = {record->payload.data(), record->payload.size() - 1};
    const bool was = m_untrusted;
    m_untrusted = record->untrusted;
    RunText(record->text, payload);
    m_untrusted = was;
    // A runaway chain ends with the queued text that started it; scripts run
    // from inside that text (nested processing) stop with it.
    if (m_processingDepth == 1) StopUnwinding();
  }
  --m_processingDepth;
  return more;
}

void ZyCommandProcessor::RunText(std::u16string_view text, std::span<const uint8_t> payload) {
  // StartUnwinding makes every enclosing RunText loop stop as well. The outermost
  // ProcessPendingCommands clears it after the queued record finishes.
  if (RunDepth() >= kMaxRunDepth) {
    // A macro or script that keeps running itself: stop the whole chain.
    LogLinePair(u"RunText nesting limit reached, script chain stopped", text);
    StartUnwinding();
    return;
  }
  const TextRun run(*this, text);
  size_t cursor = 0;
  while (cursor < text.size() && !Unwinding()) DispatchStatement(text, cursor, payload);
}

// Only the first statement is dispatched. Unlike RunText, there is no depth check, no unwinding
// test and no payload.
void ZyCommandProcessor::RunFirstCommand(std::u16string_view text) {
  const TextRun run(*this, text);
  size_t cursor = 0;
  DispatchStatement(text, cursor);
}

void ZyCommandProcessor::DispatchStatement(std::u16string_view text, size_t& cursor,
                                           std::span<const uint8_t> payload) {
  if (!FillFunctionData(text, cursor)) return;
  const std::u16string& name = CurrentName();
  m_currentId = CurrentCommandId();
  m_currentGroup = m_currentId / 100;
  // Ids of 600 and up fall in group 6 or higher and are skipped here without a log.
  if (m_currentGroup > kLastGroup) return;
  const auto* command = m_commands.Find(m_currentId);
  if (!command) {
    LogLinePair(u"ProcessPendingCommands-cannot find function in this range!!:", name);
    return;
  }
  // A command flagged trusted-only is refused while the running text is untrusted, as for text
  // posted by a server.
  if (m_untrusted && command->Has(kTrustedOnly)) {
    LogLinePair(u"ProcessPendingCommands refused a command in a script from a server", name);
    return;
  }
  // A handler receives the payload only when it carries kTakesPayload; every other handler gets an
  // empty span.
  const CommandCall call(*this, name, Args(),
                         command->Has(kTakesPayload) ? payload : std::span<const uint8_t>(),
                         ArgNumbers());
  const NestedStatements nested(*this);
  command->handler(call);
}

}  // namespace zy
