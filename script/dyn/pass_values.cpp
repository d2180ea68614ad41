// ZY_PASS values of macro runs.
#include "script/dyn/pass_values.hpp"

#include "base/escape.hpp"
#include "platform/text.hpp"
#include "script/interpreter/interpreter.hpp"

namespace zy {

// Parameter i is escape-encoded and set as ZY_PASS(i+1), so the first parameter lands in ZY_PASS1;
// parameters beyond kPassValues are dropped.
void SetPassValues(DynValueSystem& values, std::span<const std::u16string> params) {
  for (size_t i = 0; i < params.size() && i < ZyInterpreter::kPassValues; ++i) {
    std::u16string encoded = EscapeEncode(params[i]);
    // The encoded length is charged before the value is set; once the budget refuses, this
    // parameter and all later ones keep their old values.
    if (values.Budget() && !values.Budget()->TakeWork(encoded.size())) return;
    values.SetValue(u"ZY_PASS" + FormatInt(static_cast<long long>(i + 1)), encoded);
  }
}

}  // namespace zy
