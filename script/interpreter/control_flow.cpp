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
using Tokens = std::vector<std::u16string_view>;

std::u16string FirstThree(const Tokens& tokens) {
  std::u16string joined;
  for (size_t i = 0; i < tokens.size() && i < 3; ++i) joined += tokens[i];
  return joined;
}

std::u16string TokenOrEmpty(const Tokens& tokens, size_t i) {
  return i < tokens.size() ? std::u16string(tokens[i]) : std::u16string();
}

// The tokens of a condition, none when it was refused.
const Tokens& TokensOf(const Tokens* tokens) {
  static const Tokens none;
  return tokens ? *tokens : none;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.data() == b.data() && a.size() == b.size();
}

}  // namespace

void ZyInterpreter::RunControlKeyword(ReadStatement& statement, std::u16string_view text,
                                      size_t& cursor) {
  switch (statement.keyword) {
    case kKwIf: RunIf(statement, text, cursor); return;
    case kKwWhile: RunWhile(statement, text, cursor); return;
    case kKwSwitch: RunSwitch(statement, text, cursor); return;
    case kKwBreak: RunBreak(statement, text, cursor); return;
    case kKwReturn:
      cursor = text.size();
      m_loop.counter = 0;
      return;
    default:
      break;  // "ifelse" and "else" are reserved: their parentheses are passed over
  }
  if (statement.terminator == u'(') PassReservedWord(statement, text, cursor);
}

void ZyInterpreter::PassReservedWord(ReadStatement& statement, std::u16string_view text,
                                     size_t& cursor) {
  if (statement.skipTo == kNotScanned) {
    const size_t close = FindClosingParen(text, cursor);
    statement.skipTo = close == kNotFound ? text.size() : close + 1;
  }
  cursor = statement.skipTo;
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

void ZyInterpreter::RunIf(ReadStatement& statement, std::u16string_view text, size_t& cursor) {
  const ConditionRead& condition = *statement.condition;
  const auto tokens = EvaluateConditionTokens(condition);
  const bool pass = tokens && EvaluateCondition(*tokens, condition);
  if (statement.passTo == kNotScanned) {
    size_t next = condition.end;
    while (next < text.size() && IsBlankChar(text[next])) ++next;
    statement.passTo = next;
  }
  // A passed condition just goes on; a "{" after it is counted by the
  // separator loop when it stands in a loop body.
  if (pass) {
    cursor = statement.passTo;
    return;
  }
  const size_t next = statement.passTo;
  const bool block = next < text.size() && text[next] == u'{';
  if (statement.skipTo == kNotScanned) {
    statement.skipTo = block ? FindBlockEnd(text, next + 1) : SkipStatement(text, next);
  }
  if (block && statement.skipTo == kNotFound) {
    LogLinePair(u"If Missing } param after ConditionEval", FirstThree(TokensOf(tokens)));
  }
  cursor = statement.skipTo == kNotFound ? text.size() : statement.skipTo;
}

void ZyInterpreter::RunWhile(ReadStatement& statement, std::u16string_view text, size_t& cursor) {
  const size_t restart = cursor - kWhileLength;
  const ConditionRead& condition = *statement.condition;
  const auto tokens = EvaluateConditionTokens(condition);
  if (tokens && EvaluateCondition(*tokens, condition) && m_loop.counter < kLoopLimit) {
    m_loop.restart = restart;
    m_loop.text = text;
    ++m_loop.counter;
    m_loop.blockDepth = 0;
    if (statement.passTo == kNotScanned) {
      const size_t open = text.find(u'{', condition.end);
      statement.passTo = open == kNotFound ? text.size() : open + 1;
    }
    cursor = statement.passTo;
    return;
  }
  LeaveLoop(statement, text, cursor, TokensOf(tokens));
}

void ZyInterpreter::LeaveLoop(ReadStatement& statement, std::u16string_view text,
                              size_t& cursor, const ConditionTokens& tokens) {
  if (statement.skipTo == kNotScanned) {
    const size_t open = text.find(u'{', statement.condition->end);
    statement.skipTo = open == kNotFound ? kNotFound : FindBlockEnd(text, open + 1);
  }
  const size_t end = statement.skipTo;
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

void ZyInterpreter::RunSwitch(const ReadStatement& statement, std::u16string_view text,
                              size_t& cursor) {
  // Only the first token is the value; the rest is not evaluated.
  const auto tokens = EvaluateConditionTokens(*statement.condition, 1);
  const std::u16string label = TokenOrEmpty(TokensOf(tokens), 0) + u':';
  cursor = ScanForLabel(text, statement.condition->end, label).cursor;
}

void ZyInterpreter::RunBreak(ReadStatement& statement, std::u16string_view text, size_t& cursor) {
  if (statement.skipTo == kNotScanned) statement.skipTo = FindBlockEnd(text, cursor);
  cursor = statement.skipTo == kNotFound ? text.size() : statement.skipTo;
  m_loop.counter = 0;
}

}  // namespace zy
