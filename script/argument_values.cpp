// Values of "&" (dynamic value) and "*" (macro) arguments.
#include "platform/log.hpp"
#include "script/interpreter.hpp"

namespace zy {

void ZyInterpreter::EvaluateDynamicArgument(std::u16string& slot) {
  LogLinePair(u"Could not find global value", slot);
  slot.clear();
}

void ZyInterpreter::EvaluateMacroArgument(std::u16string& slot) {
  LogLinePair(u"Cannot find macro: ", slot);
  slot.clear();
}

}  // namespace zy
