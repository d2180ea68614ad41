// Control keywords: if, while, switch, return and break, and the braces
// between statements that drive a running loop. Loop state belongs to the
// current text run (see ZyInterpreter::TextRun).
#include "platform/log.hpp"
#include "script/interpreter/interpreter.hpp"
#include "script/interpreter/keyword_maps.hpp"
#include "script/interpreter/text_scan.hpp"

namespace zy {
namespace {

constexpr size_t kWhileLength = 6;  // "while(": the restart position lies before it

// The first three condition tokens joined, for the missing-"}" messages.
std::u16string FirstThree(const std::vector<std::u16string>& tokens) {
  std::u16string joined;
  for (size_t i = 0; i < tokens.size() && i < 3; ++i) joined += tokens[i];
  return joined;
}

const std::u16string& TokenOrEmpty(const std::vector<std::u16string>& tokens, size_t i) {
  static const std::u16string empty;
  return i < tokens.size() ? tokens[i] : empty;
}

// The tokens of a condition, none when it was refused.
const std::vector<std::u16string>& TokensOf(
    const std::optional<std::vector<std::u16string>>& tokens) {
  static const std::vector<std::u16string> none;
  return tokens ? *tokens : none;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.data() == b.data() && a.size() == b.size();
}

}  // namespace

void ZyInterpreter::RunControlKeyword(int keyword, char16_t terminator, std::u16string_view text,
                                      size_t& cursor) {
  switch (keyword) {
    case kKwIf: RunIf(text, cursor); return;
    case kKwWhile: RunWhile(text, cursor); return;
    case kKwSwitch: RunSwitch(text, cursor); return;
    case kKwBreak: RunBreak(text, cursor); return;
    case kKwReturn:
      cursor = text.size();
      m_loop.counter = 0;
      return;
    default:
      break;  // "ifelse" and "else" are reserved: their parentheses are passed over
  }
  if (terminator != u'(') return;
  const size_t close = FindClosingParen(text, cursor);
  cursor = close == kNotFound ? text.size() : close + 1;
}

bool ZyInterpreter::PassBrace(std::u16string_view text, size_t& cursor) {
  if (!m_loop.Running()) return false;
  if (text[cursor] == u'{') {
    ++m_loop.blockDepth;
    return false;
  }
  if (m_loop.blockDepth > 0) {
    --m_loop.blockDepth;
    return false;
  }
  // Only ever jump back inside the text the loop was read from.
  if (!SameText(text, m_loop.text) || m_loop.restart >= cursor) return false;
  // Past this text's own budget the `while` is read once more as if its own
  // limit were reached: it logs and leaves its block.
  if (++m_loop.restarts > kRunRestartLimit) m_loop.counter = kLoopLimit;
  if (!TakeLoopPass(text, cursor)) return true;
  cursor = m_loop.restart;
  return true;
}

// The pass is read again from the `while` to here: that is work too.
bool ZyInterpreter::TakeLoopPass(std::u16string_view text, size_t& cursor) {
  if (m_budget.TakeLoopPass() && m_budget.TakeWork(cursor - m_loop.restart)) return true;
  StopWhenBudgetSpent(text, cursor);
  return false;
}

void ZyInterpreter::RunIf(std::u16string_view text, size_t& cursor) {
  const auto tokens = ReadConditionTokens(text, cursor);
  const bool pass = tokens && EvaluateCondition(*tokens);
  while (cursor < text.size() && IsBlankChar(text[cursor])) ++cursor;
  // A passed condition just goes on; a "{" after it is counted by the
  // separator loop when it stands in a loop body.
  if (pass) return;
  if (cursor < text.size() && text[cursor] == u'{') {
    const size_t end = FindBlockEnd(text, cursor + 1);
    if (end == kNotFound) LogLinePair(u"If Missing } param after ConditionEval",
                                         FirstThree(TokensOf(tokens)));
    cursor = end == kNotFound ? text.size() : end;
    return;
  }
  cursor = SkipStatement(text, cursor);
}

void ZyInterpreter::RunWhile(std::u16string_view text, size_t& cursor) {
  const size_t restart = cursor - kWhileLength;
  const auto tokens = ReadConditionTokens(text, cursor);
  if (tokens && EvaluateCondition(*tokens) && m_loop.counter < kLoopLimit) {
    m_loop.restart = restart;
    m_loop.text = text;
    ++m_loop.counter;
    m_loop.blockDepth = 0;
    const size_t open = text.find(u'{', cursor);
    cursor = open == kNotFound ? text.size() : open + 1;
    return;
  }
  LeaveLoop(text, cursor, TokensOf(tokens));
}

void ZyInterpreter::LeaveLoop(std::u16string_view text, size_t& cursor,
                              const ConditionTokens& tokens) {
  const size_t open = text.find(u'{', cursor);
  const size_t end = open == kNotFound ? kNotFound : FindBlockEnd(text, open + 1);
  if (end == kNotFound) LogLinePair(u"Missing } param after ConditionEval", FirstThree(tokens));
  cursor = end == kNotFound ? text.size() : end;
  if (m_loop.counter >= kLoopLimit) {
    LogLinePair(u"Script error:Infinite loop detected, max loop per case hit:",
                TokenOrEmpty(tokens, 0) + u' ' + TokenOrEmpty(tokens, 2) + u' ' +
                    std::u16string(text));
  }
  m_loop.restart = LoopState::kNoLoop;
  m_loop.text = {};
  m_loop.counter = 0;
}

void ZyInterpreter::RunSwitch(std::u16string_view text, size_t& cursor) {
  // Only the first token is the value; the rest is not evaluated.
  const auto tokens = ReadConditionTokens(text, cursor, 1);
  const std::u16string label = TokenOrEmpty(TokensOf(tokens), 0) + u':';
  cursor = ScanForLabel(text, cursor, label).cursor;
}

void ZyInterpreter::RunBreak(std::u16string_view text, size_t& cursor) {
  const size_t end = FindBlockEnd(text, cursor);
  cursor = end == kNotFound ? text.size() : end;
  m_loop.counter = 0;
}

}  // namespace zy
