// Values of "&" (dynamic value) and "*" (macro) tokens, one at a time or
// for the tokens of a condition or an arithmetic statement.
#include "platform/log.hpp"
#include "script/interpreter/interpreter.hpp"

namespace zy {

void ZyInterpreter::EvaluateInto(const ReadToken& token, std::u16string& out,
                                 KnownNumber* number) {
  const std::u16string_view name = std::u16string_view(token.text).substr(1);
  out.clear();
  if (number) *number = {};
  if (token.text[0] == u'&') {
    switch (m_dynValueSystem.GetValue(name, out, &token.hint, number)) {
      case DynRead::kDone: return;
      case DynRead::kNotFound: LogLinePair(u"Could not find global value", token.text); break;
      case DynRead::kNoTextForm: LogLinePair(u"Invalid type for global value", token.text); break;
      case DynRead::kFailed: break;  // the sub-function said why
    }
    out.clear();
    return;
  }
  if (const std::u16string* text = m_macros.Find(name)) {
    if (m_budget.TakeWork(text->size())) out = *text;
    return;
  }
  LogLinePair(u"Cannot find macro: ", token.text);
}

// Tokens such as "&&" (second character "&") and one-character tokens stay
// as they are (they were read as constant); others are evaluated like
// arguments.
const std::vector<std::u16string_view>& ZyInterpreter::Evaluate(
    const std::vector<ReadToken>& read, size_t evaluate, RunTokens& out, bool kept) {
  const size_t count = read.size();
  if (out.views.size() != count) out.views.resize(count);
  if (out.values.size() < count) {
    out.values.resize(count);
    out.numbers.resize(count);
  }
  for (size_t i = 0; i < count; ++i) {
    if (read[i].constant || i >= evaluate) {
      out.views[i] = read[i].text;
      out.numbers[i] = kept && read[i].constant ? read[i].ConstantNumbers() : KnownNumber{};
    } else {
      EvaluateInto(read[i], out.values[i], &out.numbers[i]);
      out.views[i] = out.values[i];
    }
  }
  return out.views;
}

}  // namespace zy
