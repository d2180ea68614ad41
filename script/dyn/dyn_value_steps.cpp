// Changing a value in place by an amount: increment, decrement, divide.
// Integer arithmetic wraps at 32 bits instead of overflowing.
#include "base/conversions.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_value_system.hpp"

namespace zy {
namespace {

// Adds modulo 2^32 through unsigned values to avoid signed overflow, using only the low 32 bits of
// b. For example, INT_MAX + 1 gives INT_MIN.
int32_t WrapAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// INT_MIN / -1 wraps to INT_MIN.
int32_t WrapDivide(int32_t a, int32_t b) {
  // The division runs in 64 bits, where INT_MIN / -1 = 2^31 fits. Truncating back to 32 bits then
  // yields INT_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) / b));
}

}  // namespace

bool DynValueSystem::Step(std::u16string_view name, std::u16string_view amount, int sign) {
  DynValue* v = GetByName(name);
  if (!v) return false;
  // The amount is parsed as an integer for integer and STRING values, and parsed again as a float
  // for FLOAT values.
  const int64_t step = int64_t{ToInt(amount)} * sign;
  switch (v->type) {
    case DYN_INT: v->intValue = WrapAdd(v->intValue, step); break;
    case DYN_UINT:
    case DYN_ULONG: v->uintValue += static_cast<uint32_t>(step); break;
    case DYN_FLOAT: v->floatValue += static_cast<float>(ToFloat(amount) * sign); break;
    case DYN_STRING: v->text = FormatInt(WrapAdd(ToInt(v->text), step)); break;
    // Vectors, matrices, binaries and lists are left unchanged but still report success.
    default: break;
  }
  return true;
}

bool DynValueSystem::Increment(std::u16string_view name, std::u16string_view amount) {
  return Step(name, amount, 1);
}

bool DynValueSystem::Decrement(std::u16string_view name, std::u16string_view amount) {
  return Step(name, amount, -1);
}

bool DynValueSystem::Divide(std::u16string_view name, int32_t divisor) {
  DynValue* v = GetByName(name);
  if (!v) return false;
  // A zero divisor leaves the value unchanged and still reports true, because the name was found.
  if (divisor == 0) return true;
  switch (v->type) {
    case DYN_INT: v->intValue = WrapDivide(v->intValue, divisor); break;
    case DYN_UINT:
    case DYN_ULONG: v->uintValue /= static_cast<uint32_t>(divisor); break;
    case DYN_FLOAT: v->floatValue /= static_cast<float>(divisor); break;
    case DYN_STRING: v->text = FormatInt(WrapDivide(ToInt(v->text), divisor)); break;
    default: break;
  }
  return true;
}

}  // namespace zy
