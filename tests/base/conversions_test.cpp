// The four argument conversions every handler applies, and the test for
// a text that is one number.
#include "base/conversions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/text.hpp"

namespace zy {
namespace {

// One table row: the input text and the value the conversion must return for it.
template <typename T>
struct ConversionCase {
  std::u16string text;
  T expected;
};

// Lets gtest print a failing parameter as its text in UTF-8 rather than as raw bytes.
template <typename T>
void PrintTo(const ConversionCase<T>& c, std::ostream* os) {
  *os << "\"" << Utf16ToUtf8(c.text) << "\"";
}

// Every false row is empty or starts with '0' or a lowercase 'f'. Since 'False', ' 0' and '-1' are
// true, the check is sensitive to case and to leading spaces.
class FlagConversion : public ::testing::TestWithParam<ConversionCase<bool>> {};
TEST_P(FlagConversion, Converts) { EXPECT_EQ(ToFlag(GetParam().text), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    Table, FlagConversion,
    ::testing::Values(ConversionCase<bool>{u"", false}, ConversionCase<bool>{u"f", false},
                      ConversionCase<bool>{u"false", false}, ConversionCase<bool>{u"0", false},
                      ConversionCase<bool>{u"0.5", false}, ConversionCase<bool>{u"true", true},
                      ConversionCase<bool>{u"1", true}, ConversionCase<bool>{u"yes", true},
                      ConversionCase<bool>{u"False", true}, ConversionCase<bool>{u" 0", true},
                      ConversionCase<bool>{u"-1", true}));

// Leading whitespace is skipped and at most one sign directly before the digits is taken: '- 5'
// and '+-5' give 0, '12abc' gives 12 and '3.9' gives 3.
class IntConversion : public ::testing::TestWithParam<ConversionCase<int32_t>> {};
TEST_P(IntConversion, Converts) { EXPECT_EQ(ToInt(GetParam().text), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    Table, IntConversion,
    ::testing::Values(
        ConversionCase<int32_t>{u"42", 42}, ConversionCase<int32_t>{u"-42", -42},
        ConversionCase<int32_t>{u"+7", 7}, ConversionCase<int32_t>{u" \t\n12", 12},
        ConversionCase<int32_t>{u"12abc", 12}, ConversionCase<int32_t>{u"3.9", 3},
        ConversionCase<int32_t>{u"", 0}, ConversionCase<int32_t>{u"abc", 0},
        ConversionCase<int32_t>{u"-", 0}, ConversionCase<int32_t>{u"- 5", 0},
        ConversionCase<int32_t>{u"+-5", 0},
        // No base prefixes: decimal only.
        ConversionCase<int32_t>{u"0x10", 0}, ConversionCase<int32_t>{u"010", 10},
        // Clamped at the 32-bit limits.
        ConversionCase<int32_t>{u"2147483647", INT32_MAX},
        ConversionCase<int32_t>{u"2147483648", INT32_MAX},
        ConversionCase<int32_t>{u"99999999999999999999", INT32_MAX},
        ConversionCase<int32_t>{u"-2147483648", INT32_MIN},
        ConversionCase<int32_t>{u"-2147483649", INT32_MIN},
        ConversionCase<int32_t>{u"-99999999999999999999", INT32_MIN}));

// Unlike ToInt, base prefixes apply: '0x' means hex and a leading 0 means octal, so '017' gives 15
// and '08' stops after the 0. '0xffffffff' fits exactly, while '-4294967296' has an out-of-range
// magnitude and gives the maximum instead of wrapping.
class UnsignedConversion : public ::testing::TestWithParam<ConversionCase<uint32_t>> {};
TEST_P(UnsignedConversion, Converts) {
  EXPECT_EQ(ToUnsigned(GetParam().text), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Table, UnsignedConversion,
    ::testing::Values(
        ConversionCase<uint32_t>{u"19", 19u}, ConversionCase<uint32_t>{u"  19", 19u},
        ConversionCase<uint32_t>{u"+19", 19u}, ConversionCase<uint32_t>{u"0x1F", 31u},
        ConversionCase<uint32_t>{u"0X1f", 31u}, ConversionCase<uint32_t>{u"0xffffffff", 0xFFFFFFFFu},
        ConversionCase<uint32_t>{u"017", 15u}, ConversionCase<uint32_t>{u"0", 0u},
        // Digits outside the base end the number.
        ConversionCase<uint32_t>{u"08", 0u}, ConversionCase<uint32_t>{u"0x", 0u},
        ConversionCase<uint32_t>{u"0xg", 0u}, ConversionCase<uint32_t>{u"12z", 12u},
        ConversionCase<uint32_t>{u"", 0u}, ConversionCase<uint32_t>{u"abc", 0u},
        // A minus sign negates modulo 2^32.
        ConversionCase<uint32_t>{u"-1", 0xFFFFFFFFu},
        ConversionCase<uint32_t>{u"-4294967295", 1u},
        // Out of range gives the maximum.
        ConversionCase<uint32_t>{u"4294967295", 0xFFFFFFFFu},
        ConversionCase<uint32_t>{u"4294967296", 0xFFFFFFFFu},
        ConversionCase<uint32_t>{u"0x100000000", 0xFFFFFFFFu},
        ConversionCase<uint32_t>{u"-4294967296", 0xFFFFFFFFu}));

// Both '.5' and '5.' count as numbers. A comma is not a decimal point, so '1,5' gives 1, and
// 'inf', 'nan' and hex forms all give 0.
class FloatConversion : public ::testing::TestWithParam<ConversionCase<double>> {};
TEST_P(FloatConversion, Converts) { EXPECT_DOUBLE_EQ(ToFloat(GetParam().text), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    Table, FloatConversion,
    ::testing::Values(
        ConversionCase<double>{u"1.5", 1.5}, ConversionCase<double>{u"-2.25", -2.25},
        ConversionCase<double>{u"+3", 3.0}, ConversionCase<double>{u"  0.125", 0.125},
        ConversionCase<double>{u".5", 0.5}, ConversionCase<double>{u"5.", 5.0},
        ConversionCase<double>{u"1e3", 1000.0}, ConversionCase<double>{u"1.5E-2", 0.015},
        ConversionCase<double>{u"+.5e1", 5.0}, ConversionCase<double>{u"2e+2", 200.0},
        // An incomplete exponent is not part of the number.
        ConversionCase<double>{u"1e", 1.0}, ConversionCase<double>{u"1e+", 1.0},
        ConversionCase<double>{u"3.25xyz", 3.25}, ConversionCase<double>{u"1,5", 1.0},
        // No number at all.
        ConversionCase<double>{u"", 0.0}, ConversionCase<double>{u"abc", 0.0},
        ConversionCase<double>{u".", 0.0}, ConversionCase<double>{u"-", 0.0},
        ConversionCase<double>{u"e5", 0.0}, ConversionCase<double>{u"inf", 0.0},
        ConversionCase<double>{u"nan", 0.0}, ConversionCase<double>{u"0x10", 0.0}));

// Whole texts only: a number with anything after it, or no digits, is not one.
class NumericText : public ::testing::TestWithParam<ConversionCase<bool>> {};
// Leading whitespace is allowed but trailing whitespace is not, as '  -0.5' and '60 ' show.
TEST_P(NumericText, Recognises) { EXPECT_EQ(IsNumericText(GetParam().text), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    Table, NumericText,
    ::testing::Values(
        ConversionCase<bool>{u"60", true}, ConversionCase<bool>{u"  -0.5", true},
        ConversionCase<bool>{u"+.5e1", true}, ConversionCase<bool>{u"5.", true},
        ConversionCase<bool>{u"1E-3", true}, ConversionCase<bool>{u"", false},
        ConversionCase<bool>{u"abc", false}, ConversionCase<bool>{u"30x", false},
        ConversionCase<bool>{u".", false}, ConversionCase<bool>{u"-", false},
        ConversionCase<bool>{u"1e", false}, ConversionCase<bool>{u"1e+", false},
        ConversionCase<bool>{u"60 ", false}, ConversionCase<bool>{u"inf", false},
        ConversionCase<bool>{u"0x10", false}));

// Short decimals take a quicker road than the full conversion; both must
// round alike, to the last bit, and keep the sign of zero.
TEST(FloatConversionRounding, ShortDecimalsMatchTheCRunTime) {
  // A fixed seed makes the random texts the same on every run.
  std::mt19937_64 random(20261214);
  // Hand-picked texts with negative zero, long digit runs and leading zeros, checked alongside the
  // random ones.
  std::vector<std::string> texts = {"0", "-0", "-0.0", "0.1", "0.3", "123456789012345",
                                    "1234567890123456", "9007199254740993", "0.1234567890123456789012",
                                    "99999999999999.9", "-7.000000000000001", "00000000000000000001.5"};
  for (int i = 0; i < 2000; ++i) {
    // Each random text has up to 8 whole and 11 fraction digits with an optional minus. A text
    // with no digits, '' or '-', is skipped below.
    const int whole_digits = static_cast<int>(random() % 9);
    const int fraction_digits = static_cast<int>(random() % 12);
    std::string text = random() % 2 ? "-" : "";
    for (int d = 0; d < whole_digits; ++d) text += static_cast<char>('0' + random() % 10);
    // The '.' is added only when fraction digits follow, so texts such as '12' or '-.5' arise but
    // never '5.'.
    if (fraction_digits > 0) text += '.';
    for (int d = 0; d < fraction_digits; ++d) text += static_cast<char>('0' + random() % 10);
    if (whole_digits + fraction_digits > 0) texts.push_back(text);
  }
  for (const std::string& text : texts) {
    // std::strtod gives the reference value for each text.
    const double expected = std::strtod(text.c_str(), nullptr);
    // The ASCII text is widened one code unit at a time.
    const double got = ToFloat(std::u16string(text.begin(), text.end()));
    // Comparing bytes rather than values tells -0.0 from 0.0 and fails on any last-bit difference,
    // which EXPECT_DOUBLE_EQ would accept within 4 ULPs.
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << text;
  }
}

}  // namespace
}  // namespace zy
