// Running scripts from the script pack or from files: every text of the
// script is queued ahead of what was pending when the script began, then the
// queue runs as many texts as the script had lines, so the script runs at
// once and in order.
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "script/command_processor.hpp"
#include "script/script_lines.hpp"

namespace zy {
namespace {

// A pack body is a text block: its lines are cut at line feeds only.
std::vector<std::u16string> SplitAtLineFeeds(std::u16string_view body) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t feed = body.find(u'\n'); feed != std::u16string_view::npos;
       feed = body.find(u'\n', start)) {
    lines.emplace_back(body.substr(start, feed - start));
    start = feed + 1;
  }
  lines.emplace_back(body.substr(start));
  return lines;
}

}  // namespace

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
  if (m_scrPak) {
    if (const std::u16string* body = m_scrPak->GetScriptBody(name)) {
      RunScriptLines(SplitAtLineFeeds(*body));  // the lines are copies
      return true;
    }
    LogLinePair(
        u"m_scrPak->GetScriptBody cannot find specified script data, will try to load live file:",
        name);
  }
  std::u16string path;
  if (folder == 0) {
    path = m_folders->scripts;
  } else if (folder == 1) {
    path = m_folders->user;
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
