// The conversions every command handler applies to argument text.
#pragma once

#include <cstdint>
#include <string_view>

namespace zy {

// True when not empty and the first character is neither "f" nor "0".
bool ToFlag(std::u16string_view text);
// Leading blanks, optional sign, decimal digits; no digits gives 0. Values
// beyond 32 bits clamp to the nearest limit.
int32_t ToInt(std::u16string_view text);
// Leading blanks, then a number whose base follows from its prefix ("0x"
// hexadecimal, a leading 0 octal, otherwise decimal). A leading "-" negates
// modulo 2^32; values beyond 32 bits give 0xFFFFFFFF.
uint32_t ToUnsigned(std::u16string_view text);
// Leading blanks, optional sign, digits with optional fraction and exponent;
// no number gives 0.0. Independent of the host locale.
double ToFloat(std::u16string_view text);
// The whole text is one decimal number: leading blanks, an optional sign,
// digits with an optional fraction and exponent, nothing after it.
bool IsNumericText(std::u16string_view text);

}  // namespace zy
