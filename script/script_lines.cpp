// Script-file line accumulator.
#include "script/script_lines.hpp"

namespace zy {

void ScriptLineAccumulator::CountQuotesAndBraces(std::u16string_view line) {
  m_wasInQuote = m_inQuote;
  for (char16_t c : line) {
    if (c == u'"') m_inQuote = !m_inQuote;
  }
  m_previousDepth = m_depth;
  // While a quote is still open at the end of the line, that line's braces go uncounted; the depth
  // never drops below 0.
  if (m_inQuote) return;
  for (char16_t c : line) {
    if (c == u'{') ++m_depth;
    if (c == u'}' && m_depth > 0) --m_depth;
  }
}

void ScriptLineAccumulator::Feed(std::u16string_view line) {
  const size_t first = line.find_first_not_of(u" \t");
  if (first == std::u16string_view::npos) return;
  line.remove_prefix(first);
  // Blank, byte-order-mark and "/" lines return before any counting, so they add nothing to
  // LineCount.
  if (line[0] == u'\uFEFF' || line[0] == u'/') return;

  CountQuotesAndBraces(line);
  ++m_lineCount;
  if (line[0] == u'+') {
    m_text.append(line.substr(1));
    return;
  }
  if (m_inQuote || m_wasInQuote || m_depth > 0 || m_previousDepth > 0) {
    m_text.append(line);
    return;
  }
  // A line outside any block or quote first flushes the joined text, then posts alone. So
  // "If(x){", "Log(a)" and "}" go out as one text once such a line, or Finish, comes.
  if (!m_text.empty()) {
    m_post(m_text);
    m_text.clear();
    m_depth = m_previousDepth = 0;
    m_inQuote = m_wasInQuote = false;
  }
  m_post(std::u16string(line));
}

void ScriptLineAccumulator::Finish() {
  if (m_text.empty()) return;
  m_post(m_text);
  m_text.clear();
}

}  // namespace zy
