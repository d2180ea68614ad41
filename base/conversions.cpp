// Argument text -> numbers, by the C run-time's rules for 32-bit longs.
#include "base/conversions.hpp"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>

namespace zy {
namespace {

// Blanks are space and tab through carriage return, the same set that isspace uses in the C
// locale.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

size_t SkipDigits(std::u16string_view text, size_t i, size_t& digits) {
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  return i;
}

size_t SkipBlanks(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

// 99 marks "not a digit" and is at or above every base used here.
int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

locale_t CLocale() {
  // Made once; strtod_l with it reads "." as the decimal point whatever the process locale is.
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

bool ToFlag(std::u16string_view text) {
  // Only a text that is empty or starts with 'f' or '0' is false: "false", "0.5" and "" are false,
  // while "no" is true.
  return !text.empty() && text[0] != u'f' && text[0] != u'0';
}

// Reading stops at the first non-digit ("12abc" gives 12, no digits give 0). Values saturate:
// "3000000000" gives 2147483647 and "-99999999999" gives -2147483648.
int32_t ToInt(std::u16string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - u'0');
    // Capping at 2^31 keeps arbitrarily long digit runs from overflowing the 64-bit accumulator.
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(value >= kLimit ? kLimit - 1 : value);
}

uint32_t ToUnsigned(std::u16string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  // A leading 0 selects octal, and "0x" followed by a hex digit selects hex. "0x" alone reads as
  // 0, and "09" stops at the 9 and gives 0.
  if (i < text.size() && text[i] == u'0') {
    base = 8;
    if (i + 2 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        DigitValue(text[i + 2]) < 16) {
      base = 16;
      i += 2;
    }
  }
  uint64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && DigitValue(text[i]) < base; ++i) {
    value = value * base + DigitValue(text[i]);
    if (value > 0xFFFFFFFFull) {
      overflow = true;
      value = 0xFFFFFFFFull;
    }
  }
  // Overflow yields the maximum even when a minus sign was given.
  if (overflow) return 0xFFFFFFFFu;
  const auto result = static_cast<uint32_t>(value);
  // Negation wraps modulo 2^32, so "-1" gives 4294967295.
  return negative ? 0u - result : result;
}

// Texts of at most 15 significant digits, a fraction of at most 22 digits
// and no exponent: the digits and the power of ten are both exact doubles,
// so one division rounds exactly as the full conversion does. nullopt for
// anything else.
std::optional<double> ShortDecimal(std::u16string_view text, size_t i) {
  // Every power up to 1e22 is exactly representable as a double.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  uint64_t digits = 0;
  size_t count = 0, fraction = 0;
  // At most 15 digits stay below 2^53, so `digits` is exact. "5." and ".5" each count one digit
  // and give 5 and 0.5.
  for (; i < text.size() && IsDigit(text[i]); ++i, ++count) digits = digits * 10 + (text[i] - u'0');
  if (i < text.size() && text[i] == u'.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++count, ++fraction) {
      digits = digits * 10 + (text[i] - u'0');
    }
  }
  if (count == 0 || count > 15 || fraction > 22) return std::nullopt;
  // Any exponent defers to the full conversion in ToFloat.
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowersOfTen[fraction];
  return negative ? -value : value;
}

double ToFloat(std::u16string_view text) {
  size_t i = SkipBlanks(text);
  if (const std::optional<double> value = ShortDecimal(text, i)) return *value;
  // The number is rebuilt as ASCII text, and anything after it is dropped.
  std::string number;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number += static_cast<char>(text[i++]);
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += static_cast<char>(text[i]);
  if (i < text.size() && text[i] == u'.') {
    number += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += static_cast<char>(text[i]);
  }
  // A text with no digits, such as "abc" or ".", gives 0.
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) exponent += static_cast<char>(text[j++]);
    // An "e" with no digits after it is left off, so "1.5e+" reads as 1.5.
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) exponent += static_cast<char>(text[j]);
      number += exponent;
    }
  }
  // from_chars rounds exactly as strtod does; it refuses a leading "+" and
  // leaves results out of range (overflow, underflow) to strtod.
  const char* first = number.data() + (number[0] == '+' ? 1 : 0);
  const char* last = number.data() + number.size();
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, last, value);
  // Whatever from_chars refuses, such as "1e400" being out of range, goes to strtod_l, which gives
  // HUGE_VAL on overflow.
  if (error == std::errc() && end == last) return value;
  return strtod_l(number.c_str(), nullptr, CLocale());
}

// Blanks are allowed only before the number, and the whole text must be used: " 2.5" is true,
// while "2.5 ", "1e" and "." are false.
bool IsNumericText(std::u16string_view text) {
  size_t digits = 0;
  size_t i = SkipBlanks(text);
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  i = SkipDigits(text, i, digits);
  if (i < text.size() && text[i] == u'.') i = SkipDigits(text, i + 1, digits);
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    size_t j = i + 1;
    size_t exponent_digits = 0;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    i = SkipDigits(text, j, exponent_digits);
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

}  // namespace zy
