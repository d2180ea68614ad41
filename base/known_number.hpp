// The numbers a text converts to (ToFloat, ToInt, ToUnsigned), when they
// are known without reading the text: a constant argument converted once,
// or the INT or UINT value an evaluated argument's text was made from
// (that text converts back to exactly these numbers).
#pragma once

#include <cstdint>
#include <string_view>

namespace zy {

struct KnownNumber {
  enum Form : uint8_t { kFloat = 1, kInt = 2, kUnsigned = 4, kAll = 7 };

  uint8_t known = 0;  // the forms that are set
  int32_t asInt = 0;
  uint32_t asUnsigned = 0;
  double asFloat = 0.0;

  bool Has(Form form) const { return (known & form) != 0; }

  static KnownNumber OfText(std::u16string_view text);
  static KnownNumber OfInt(int32_t value);
  static KnownNumber OfUnsigned(uint32_t value);
};

}  // namespace zy
