// Values of "&" (dynamic value) and "*" (macro) tokens.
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

}  // namespace zy
