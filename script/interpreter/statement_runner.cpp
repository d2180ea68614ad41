// Running read statements: separators and loop braces between statements,
// then the statement at the cursor, taken from the text cache when the run's
// text was read before, with its "&" and "*" arguments evaluated afresh.
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/interpreter/interpreter.hpp"
#include "script/interpreter/keyword_maps.hpp"
#include "script/interpreter/statement_reader.hpp"
#include "script/interpreter/text_scan.hpp"

namespace zy {

ZyInterpreter::ZyInterpreter(Clock& clock)
    : m_clock(clock), m_random(clock.NowMs()), m_dynValueSystem(clock, m_random) {
  m_frames.push_back(std::make_unique<StatementFrame>());
  m_frame = m_frames.front().get();
  m_controlMap.RegisterAll(ControlKeywordEntries());
  m_operatorMap.RegisterAll(OperatorEntries());
  for (int i = 1; i <= kPassValues; ++i) m_dynValueSystem.AddString(u"ZY_PASS" + FormatInt(i), u"");
  m_dynValueSystem.SetBudget(&m_budget);
}

ZyInterpreter::~ZyInterpreter() = default;

bool ZyInterpreter::FillFunctionData(std::u16string_view text, size_t& cursor) {
  StatementFrame& frame = Frame();
  frame.count = 0;
  if (StopWhenBudgetSpent(text, cursor)) return false;
  while (cursor < text.size() && IsStatementSeparator(text[cursor])) {
    // Braces between statements drive a running loop: its closing "}"
    // sends the cursor back to the `while`.
    const char16_t c = text[cursor];
    if ((c == u'{' || c == u'}') && PassBrace(text, cursor)) continue;
    ++cursor;
  }
  if (cursor >= text.size()) return false;

  bool kept = false;
  ReadStatement& statement = StatementAt(text, cursor, frame.fresh, kept);
  cursor = statement.end;
  if (statement.named) frame.name = statement.name;
  switch (statement.kind) {
    case StatementKind::kNothing: return false;
    case StatementKind::kArithmetic: RunArithmeticStatement(statement, kept); return false;
    case StatementKind::kControl: RunControlKeyword(statement, text, cursor); return false;
    case StatementKind::kCommand: return FillArguments(statement, kept, text, cursor);
  }
  return false;
}

std::shared_ptr<CompiledText> ZyInterpreter::CompiledFor(std::u16string_view text) {
  std::shared_ptr<CompiledText> compiled = m_textCache.Find(text);
  if (compiled && m_textCache.ReadsAhead() && compiled->StatementCount() == 0) {
    ReadAhead(*compiled);
  }
  return compiled;
}

void ZyInterpreter::ReadAhead(CompiledText& compiled) {
  const std::u16string_view text = compiled.Text();
  const ReadRules rules{m_useApostrophe, m_controlMap, m_operatorMap, m_commandMap};
  size_t cursor = 0;
  while (m_textCache.MayGrow(compiled)) {
    while (cursor < text.size() && IsStatementSeparator(text[cursor])) ++cursor;
    if (cursor >= text.size()) break;
    ReadStatement statement;
    ReadStatementAt(text, cursor, rules, statement);
    const size_t next = statement.condition ? statement.condition->end : statement.end;
    compiled.Keep(cursor, std::move(statement));
    cursor = next;
  }
  m_textCache.Trim();
}

ReadStatement& ZyInterpreter::StatementAt(std::u16string_view text, size_t cursor,
                                          ReadStatement& fresh, bool& kept) {
  // Only the run's own text: a view of another text at the same position
  // would find statements that are not its own.
  const bool cached = m_compiled && text.data() == m_compiledText.data() &&
                      text.size() == m_compiledText.size();
  if (cached) {
    if (ReadStatement* found = m_compiled->Find(cursor);
        found && found->useApostrophe == m_useApostrophe) {
      kept = true;
      return *found;
    }
  }
  const ReadRules rules{m_useApostrophe, m_controlMap, m_operatorMap, m_commandMap};
  ReadStatementAt(text, cursor, rules, fresh);
  if (!cached) return fresh;
  if (!m_textCache.MayGrow(*m_compiled)) return fresh;
  ReadStatement& keeping = m_compiled->Keep(cursor, std::move(fresh));
  m_textCache.Trim();
  kept = true;
  return keeping;
}

bool ZyInterpreter::FillArguments(const ReadStatement& statement, bool kept,
                                  std::u16string_view text, size_t& cursor) {
  StatementFrame& frame = Frame();  // frames never move
  frame.commandId = statement.commandMap == &m_commandMap ? statement.commandId
                                                          : m_commandMap.LookupId(statement.name);
  // Each argument is evaluated as it is completed, in order.
  for (const ReadToken& token : statement.tokens) {
    const int index = frame.count++;
    std::u16string& slot = frame.slots[index];
    if (token.constant) {
      slot = token.text;
      frame.numbers[index] = kept ? token.ConstantNumbers() : KnownNumber{};
    } else {
      EvaluateInto(token, slot, &frame.numbers[index]);
    }
  }
  frame.slots[frame.count].clear();  // the slot after the last reads empty
  if (statement.listEnd == ListEnd::kOverLimit) {
    LogLineNumber(u"Max parameter Limit reached", frame.count);
    return false;
  }
  // Arguments read past the budget are not trusted to be whole.
  return !StopWhenBudgetSpent(text, cursor) && statement.listEnd == ListEnd::kClosed;
}

bool ZyInterpreter::StopWhenBudgetSpent(std::u16string_view text, size_t& cursor) {
  if (!m_budget.Spent()) return false;
  StartUnwinding();
  cursor = text.size();
  return true;
}

}  // namespace zy
