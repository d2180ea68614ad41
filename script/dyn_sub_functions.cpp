// Reading and setting dynamic values through sub-functions.
#include "platform/log.hpp"
#include "script/dyn_value_system.hpp"

namespace zy {

DynRead DynValueSystem::ReadThrough(DynValue& value, std::u16string_view sub, std::u16string& text) {
  (void)value;
  (void)text;
  LogLinePair(u"Unknown sub-function", sub);
  return DynRead::kFailed;
}

bool DynValueSystem::SetThrough(DynValue& value, std::u16string_view sub, std::u16string_view text) {
  (void)value;
  (void)text;
  LogLinePair(u"SubFunctionProcessSet Unknown sub-function ", sub);
  return false;
}

}  // namespace zy
