// Values of "&" (dynamic value) and "*" (macro) arguments.
#include "platform/log.hpp"
#include "script/interpreter/interpreter.hpp"

namespace zy {

void ZyInterpreter::EvaluateDynamicArgument(std::u16string& slot) {
  std::u16string text;
  switch (m_dynValueSystem.GetValue(std::u16string_view(slot).substr(1), text)) {
    case DynRead::kDone:
      slot = std::move(text);
      return;
    case DynRead::kNotFound:
      LogLinePair(u"Could not find global value", slot);
      break;
    case DynRead::kNoTextForm:
      LogLinePair(u"Invalid type for global value", slot);
      break;
    case DynRead::kFailed:
      break;  // the sub-function said why
  }
  slot.clear();
}

void ZyInterpreter::EvaluateMacroArgument(std::u16string& slot) {
  if (const std::u16string* text = m_macros.Find(std::u16string_view(slot).substr(1))) {
    if (m_budget.TakeWork(text->size())) {
      slot = *text;
    } else {
      slot.clear();
    }
    return;
  }
  LogLinePair(u"Cannot find macro: ", slot);
  slot.clear();
}

}  // namespace zy
