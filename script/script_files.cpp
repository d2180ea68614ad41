// Running script files: every text of the file is queued ahead of what was
// pending when the script began, then the queue runs as many texts as the
// script had lines, so the script runs at once and in order.
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "script/command_processor.hpp"
#include "script/script_lines.hpp"

namespace zy {

void ZyCommandProcessor::RunScriptLines(const std::vector<std::u16string>& lines) {
  const PendingAnchor anchor = m_pending.HeadAnchor();
  ScriptLineAccumulator accumulator(
      [this, anchor](const std::u16string& text) { PostCommandText(text, {.anchor = anchor}); });
  for (const auto& line : lines) accumulator.Feed(line);
  accumulator.Finish();
  ProcessPendingCommands(accumulator.LineCount());
}

bool ZyCommandProcessor::RunStartupScript(std::u16string_view name, int folder) {
  if (name.empty()) return false;
  std::u16string path;
  if (folder == 0) {
    path = m_scriptFolder;
  } else if (folder == 1) {
    path = m_userFolder;
    if (!path.empty() && !EndsWithSeparator(path)) path += u'/';
  }
  path += name;
  auto lines = m_scriptReader(path);
  if (!lines) return false;
  LogLinePair(u"RunStartupScript Processing file:", path);
  RunScriptLines(*lines);
  return true;
}

}  // namespace zy
