// Statement reading: separators, the statement name, and the argument list
// with its quote, apostrophe and nesting rules.
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/interpreter/interpreter.hpp"
#include "script/interpreter/keyword_maps.hpp"
#include "script/interpreter/text_scan.hpp"

namespace zy {
namespace {

bool IsStatementKeyword(int keyword) {
  // The comparison operators sit in the control map too, but as statement
  // names they are read as (unknown) commands.
  return keyword > 0 && (keyword < kKwEqual || keyword > kKwNotEqual);
}

}  // namespace

ZyInterpreter::ZyInterpreter(Clock& clock)
    : m_clock(clock), m_random(clock.NowMs()), m_dynValueSystem(clock, m_random) {
  m_controlMap.RegisterAll(ControlKeywordEntries());
  m_operatorMap.RegisterAll(OperatorEntries());
  for (int i = 1; i <= kPassValues; ++i) m_dynValueSystem.AddString(u"ZY_PASS" + FormatInt(i), u"");
  m_dynValueSystem.SetBudget(&m_budget);
}

ZyInterpreter::~ZyInterpreter() = default;

bool ZyInterpreter::FillFunctionData(std::u16string_view text, size_t& cursor) {
  Frame().count = 0;
  if (StopWhenBudgetSpent(text, cursor)) return false;
  while (cursor < text.size() && IsStatementSeparator(text[cursor])) {
    // Braces between statements drive a running loop: its closing "}"
    // sends the cursor back to the `while`.
    const char16_t c = text[cursor];
    if ((c == u'{' || c == u'}') && PassBrace(text, cursor)) continue;
    ++cursor;
  }
  if (cursor >= text.size()) return false;

  if (text[cursor] == u'&' && cursor + 1 < text.size()) {
    RunArithmeticStatement(text, cursor);
    return false;
  }

  char16_t terminator = 0;
  if (!ReadName(text, cursor, terminator)) return false;

  const int keyword = m_controlMap.LookupId(Frame().name);
  if (IsStatementKeyword(keyword)) {
    RunControlKeyword(keyword, terminator, text, cursor);
    return false;
  }
  const bool complete = ReadArgumentList(text, cursor);
  // Arguments read past the budget are not trusted to be whole.
  return !StopWhenBudgetSpent(text, cursor) && complete;
}

bool ZyInterpreter::StopWhenBudgetSpent(std::u16string_view text, size_t& cursor) {
  if (!m_budget.Spent()) return false;
  StartUnwinding();
  cursor = text.size();
  return true;
}

// Takes the name up to "(" or ";" and moves past that character. "//" before
// it makes the rest of the text a comment.
bool ZyInterpreter::ReadName(std::u16string_view text, size_t& cursor, char16_t& terminator) {
  const size_t start = cursor;
  for (size_t i = start; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
      cursor = text.size();
      return false;
    }
    if (c == u'(' || c == u';') {
      Frame().name.assign(text.substr(start, i - start));
      terminator = c;
      cursor = i + 1;
      return !Frame().name.empty();
    }
  }
  cursor = text.size();
  return false;
}

bool ZyInterpreter::ReadArgumentList(std::u16string_view text, size_t& cursor) {
  StatementFrame& frame = Frame();  // frames never move
  frame.slots[0].clear();
  size_t pending = cursor;
  bool in_quote = false;
  bool literal = false;
  int depth = 0;

  for (size_t i = cursor; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Blanks, quotes, apostrophes, brackets and commas all sort at or below
    // ','; any other character just stays part of the argument.
    if (c > u',') continue;
    std::u16string& slot = frame.slots[frame.count];
    if (slot.empty() && !in_quote && pending == i && IsBlankChar(c)) {
      pending = i + 1;  // leading blanks of an argument are dropped
      continue;
    }
    if (c == u'"') {
      slot.append(text.substr(pending, i - pending));
      pending = i + 1;
      if (in_quote) literal = true;
      in_quote = !in_quote;
      continue;
    }
    if (c == u'\'' && !m_useApostrophe) {
      slot.append(text.substr(pending, i - pending));
      slot.push_back(u'"');
      pending = i + 1;
      in_quote = true;
      continue;
    }
    if (in_quote) continue;
    if (c == u'(') {
      ++depth;
      continue;
    }
    if (c == u')' && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0 || (c != u',' && c != u')')) continue;  // "," ends only at depth 0

    slot.append(text.substr(pending, i - pending));
    pending = i + 1;
    CompleteArgument(literal);
    literal = false;
    if (frame.count >= kArgLimit) {
      LogLineNumber(u"Max parameter Limit reached", frame.count);
      cursor = i + 1;
      if (c == u',') SkipRestOfArgumentList(text, cursor, 0, false);
      return false;
    }
    if (c == u')') {
      cursor = i + 1;
      return true;
    }
  }
  cursor = text.size();  // the list never closed: the command does not run
  return false;
}

// Evaluates the finished argument and opens the next slot.
void ZyInterpreter::CompleteArgument(bool literal) {
  StatementFrame& frame = Frame();
  std::u16string& slot = frame.slots[frame.count];
  if (!slot.empty() && !literal) {
    if (slot[0] == u'&') {
      EvaluateDynamicArgument(slot);
    } else if (slot[0] == u'*') {
      EvaluateMacroArgument(slot);
    }
  }
  ++frame.count;
  frame.slots[frame.count].clear();
}

// After a refused argument list, moves past its closing ")" so the rest of
// the list is not read as further statements.
void ZyInterpreter::SkipRestOfArgumentList(std::u16string_view text, size_t& cursor, int depth,
                                           bool in_quote) {
  for (; cursor < text.size(); ++cursor) {
    const char16_t c = text[cursor];
    if (c == u'"') {
      in_quote = !in_quote;
    } else if (c == u'\'' && !m_useApostrophe) {
      in_quote = true;
    } else if (!in_quote && c == u'(') {
      ++depth;
    } else if (!in_quote && c == u')') {
      if (depth == 0) {
        ++cursor;
        return;
      }
      --depth;
    }
  }
}

}  // namespace zy
