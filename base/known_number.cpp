#include "base/known_number.hpp"

#include <limits>

#include "base/conversions.hpp"

namespace zy {

KnownNumber KnownNumber::OfText(std::u16string_view text) {
  KnownNumber number;
  number.known = kAll;
  number.asFloat = ToFloat(text);
  number.asInt = ToInt(text);
  number.asUnsigned = ToUnsigned(text);
  return number;
}

// A negative value's text reads as unsigned by wrapping, as the cast does.
KnownNumber KnownNumber::OfInt(int32_t value) {
  KnownNumber number;
  number.known = kAll;
  number.asFloat = value;
  number.asInt = value;
  number.asUnsigned = static_cast<uint32_t>(value);
  return number;
}

// Text above the largest int reads as the largest int.
KnownNumber KnownNumber::OfUnsigned(uint32_t value) {
  constexpr uint32_t kIntMax = std::numeric_limits<int32_t>::max();
  KnownNumber number;
  number.known = kAll;
  number.asFloat = value;
  number.asInt = static_cast<int32_t>(value > kIntMax ? kIntMax : value);
  number.asUnsigned = value;
  return number;
}

}  // namespace zy
