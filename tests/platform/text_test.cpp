// UTF-8 <-> UTF-16 conversion and locale-free number formatting.
#include "platform/text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdio>
#include <ostream>
#include <string>

namespace zy {
namespace {

// The character U+FFFD that every undecodable input must turn into, checked unit by unit in the
// invalid-input tests below.
constexpr char16_t kReplacement = 0xFFFD;

// One conversion fixture: the same text spelled in both encodings, so a single case checks both
// directions.
struct EncodingCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
  // Makes gtest print only the case name on failure instead of raw bytes, which could be
  // unprintable.
  friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class TextEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

// Each case must map exactly both ways, so neither direction may add, drop or normalise any unit.
TEST_P(TextEncodingTest, ConvertsBothWays) {
  const EncodingCase& c = GetParam();
  EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
}

// The cases sit on the boundaries where the UTF-8 length changes: U+07FF is the last two-byte code
// point, U+FFFF the last three-byte one, U+10000 the first that needs a surrogate pair, and
// U+10FFFF the last code point there is. The "Nul" case passes explicit lengths because the
// pointer constructors would stop at the embedded NUL. The name lambda turns each case name into
// the test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Text, TextEncodingTest,
    ::testing::Values(
        EncodingCase{"Empty", "", u""},
        EncodingCase{"Ascii", "Images\\Logo.png", u"Images\\Logo.png"},
        EncodingCase{"Nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        EncodingCase{"TwoByte", "caf\xC3\xA9", u"caf\u00E9"},
        EncodingCase{"LastTwoByte", "\xDF\xBF", u"\u07FF"},
        EncodingCase{"ThreeByte", "\xE2\x82\xAC" "5", u"\u20AC" "5"},
        EncodingCase{"LastBmp", "\xEF\xBF\xBF", std::u16string(1, char16_t(0xFFFF))},
        EncodingCase{"FirstSupplementary", "\xF0\x90\x80\x80", u"\U00010000"},
        EncodingCase{"SurrogatePair", "x\xF0\x9F\x98\x80y", u"x\U0001F600y"},
        EncodingCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds every scalar value from 1 to U+10FFFF in one string and converts it in a single call.
TEST(TextEncoding, EveryCodePointSurvivesTheRoundTrip) {
  std::u16string all;
  size_t utf8_length = 0;
  for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
    // U+D800 to U+DFFF are surrogate code points, not characters, so neither encoding may carry
    // them alone.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x10000) {
      all.push_back(static_cast<char16_t>(cp));
    } else {
      // Example: U+1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give the high unit
      // 0xD83D, and its low ten bits, 0x200, give the low unit 0xDE00. These are the two units the
      // lone-surrogate test below splits apart.
      all.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
    // Expected byte count per code point: 127 one-byte, 1920 two-byte, 61440 three-byte
    // (surrogates excluded) and 1048576 four-byte, for 4,382,591 bytes in all.
    utf8_length += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  }
  const std::string utf8 = Utf16ToUtf8(all);
  EXPECT_EQ(utf8.size(), utf8_length);
  EXPECT_TRUE(Utf8ToUtf16(utf8) == all);  // EXPECT_EQ would print a megabyte on failure
}

// Bad bytes between "<" and ">" must become replacement characters only:
// never dropped, never swallowing the ">" that follows, never producing a
// surrogate code unit.
struct InvalidUtf8Case {
  const char* name;
  std::string bad;
  friend void PrintTo(const InvalidUtf8Case& c, std::ostream* os) { *os << c.name; }
};

class InvalidUtf8Test : public ::testing::TestWithParam<InvalidUtf8Case> {};

TEST_P(InvalidUtf8Test, BecomesReplacementCharacters) {
  // The brackets let the test see that the bad bytes neither consumed a neighbour nor let one
  // vanish.
  const std::u16string text = Utf8ToUtf16("<" + GetParam().bad + ">");
  // At least one replacement must stand between the brackets. ASSERT stops the test here, so
  // front() and back() are never read on a shorter result.
  ASSERT_GE(text.size(), 3u);
  EXPECT_EQ(text.front(), u'<');
  EXPECT_EQ(text.back(), u'>');
  // The number of replacements is left open: one bad sequence may yield one or several U+FFFD,
  // provided nothing else appears.
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    EXPECT_EQ(text[i], kReplacement) << "unit " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Text, InvalidUtf8Test,
    ::testing::Values(InvalidUtf8Case{"LoneContinuation", "\x80"},
                      InvalidUtf8Case{"InvalidLead", "\xFF"},
                      InvalidUtf8Case{"LeadBeyondRange", "\xF5\x80\x80\x80"},
                      InvalidUtf8Case{"TruncatedTwoByte", "\xC3"},
                      InvalidUtf8Case{"TruncatedThreeByte", "\xE2\x82"},
                      InvalidUtf8Case{"TruncatedFourByte", "\xF0\x9F\x98"},
                      InvalidUtf8Case{"OverlongSlash", "\xC0\xAF"},
                      InvalidUtf8Case{"OverlongThreeByte", "\xE0\x80\xAF"},
                      InvalidUtf8Case{"OverlongFourByte", "\xF0\x80\x80\xAF"},
                      InvalidUtf8Case{"EncodedSurrogate", "\xED\xA0\x80"},
                      InvalidUtf8Case{"BeyondLastCodePoint", "\xF4\x90\x80\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three units come out, so decoding restarts at "A" and the two-byte sequence after it still
// decodes normally.
TEST(TextEncoding, InvalidByteDoesNotHideTheFollowingCharacter) {
  // The lead announces three bytes but the second is already a new character.
  EXPECT_EQ(Utf8ToUtf16("\xE2" "A\xC3\xA9"), std::u16string(u"\uFFFD" "A\u00E9"));
}

TEST(TextEncoding, LoneSurrogatesBecomeReplacementCharacters) {
  // U+FFFD encoded in UTF-8.
  const std::string replacement = "\xEF\xBF\xBD";
  // 0xD83D and 0xDE00 are the two halves of U+1F600. Each case puts one of them where no partner
  // can complete it: at the end, alone before a letter, or with a high half followed by a letter.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D}), replacement);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, u'a'}), replacement + "a");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'a'}), replacement + "a");
  // Low before high is two lone surrogates, not a pair.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, 0xD83D}), replacement + replacement);
}

TEST(TextFormat, IntegersInDecimal) {
  EXPECT_EQ(FormatInt(0), u"0");
  EXPECT_EQ(FormatInt(-42), u"-42");
  // LLONG_MIN has no positive counterpart in long long, so its digits cannot come from negating
  // the value first.
  EXPECT_EQ(FormatInt(LLONG_MAX), u"9223372036854775807");
  EXPECT_EQ(FormatInt(LLONG_MIN), u"-9223372036854775808");
  EXPECT_EQ(FormatUnsigned(0), u"0");
  EXPECT_EQ(FormatUnsigned(4294967295u), u"4294967295");
  EXPECT_EQ(FormatUnsigned(ULLONG_MAX), u"18446744073709551615");
}

// The engine's number texts must read exactly as printf("%.Nf") in the C
// locale would write them (rounding, negative zero, large values).
TEST(TextFormat, FixedMatchesPrintfInTheCLocale) {
  struct Case {
    double value;
    int decimals;
  };
  // The ties (2.5, 3.5, -0.5 with no decimals), values such as 1.005 and 99.995 that have no exact
  // binary form, negative zero, and tiny negatives that round to "-0.00" all need the same
  // rounding and sign as the C library.
  const Case cases[] = {{0.0, 2},     {-0.0, 2},     {3.14159, 2},   {-3.14159, 2},
                        {2.5, 0},     {3.5, 0},      {-0.5, 0},      {1.005, 2},
                        {-1.25, 1},   {0.125, 2},    {1e-10, 2},     {-1e-10, 2},
                        {123456789.987654321, 3},    {1e20, 2},      {-1e300, 1},
                        {0.1, 6},     {99.995, 2},   {42.0, 0},      {7.0, 4}};
  for (const Case& c : cases) {
    // -1e300 with one decimal prints 301 digits plus a sign and ".0", so the buffer must hold more
    // than 300 characters.
    char expected[512];
    // The expected text comes from snprintf itself, so the result must match this C library
    // exactly. C programs start in the C locale, so this prints a decimal point.
    std::snprintf(expected, sizeof expected, "%.*f", c.decimals, c.value);
    EXPECT_EQ(Utf16ToUtf8(FormatFixed(c.value, c.decimals)), expected)
        << c.value << " with " << c.decimals << " decimals";
  }
}

TEST(TextFormat, FixedIgnoresTheHostLocale) {
  // The name is copied into a std::string because the pointer setlocale returns may be overwritten
  // by the next setlocale call.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // The same locales go by different names on different systems. A failed setlocale leaves the
  // current locale unchanged, so the loop can simply try the next name.
  const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"};
  const char* active = nullptr;
  for (const char* name : candidates) {
    if (std::setlocale(LC_ALL, name)) {
      active = name;
      break;
    }
  }
  // Without such a locale the test could not tell locale-free output from ordinary output, so it
  // skips.
  if (!active) GTEST_SKIP() << "no locale with a decimal comma is installed";

  // Everything under test is formatted while the foreign locale is active, and the host locale is
  // restored before any check. A failing expectation therefore cannot leave the locale changed for
  // later tests.
  char host[32];
  std::snprintf(host, sizeof host, "%.2f", 1.5);
  const std::u16string fixed = FormatFixed(1.5, 2);
  const std::u16string negative = FormatFixed(-1234.5678, 3);
  const std::u16string integer = FormatInt(-1234567);
  std::setlocale(LC_ALL, previous.c_str());

  // Confirms that the locale really switched the C library to a comma; otherwise the checks below
  // would prove nothing.
  EXPECT_STREQ(host, "1,50") << active << " should use a decimal comma";
  EXPECT_EQ(fixed, u"1.50");
  EXPECT_EQ(negative, u"-1234.568");
  EXPECT_EQ(integer, u"-1234567");
}

TEST(TextFormat, FormattingIntoAStringMatchesTheReturnedText) {
  // Values on either side of a change in digit count, the 32-bit limits and the 64-bit limits.
  for (long long value : {0LL, 7LL, -7LL, 10LL, -10LL, 2147483647LL, -2147483648LL, LLONG_MAX,
                          LLONG_MIN}) {
    // The leftover text is longer than any result (LLONG_MIN takes 20 characters), so the Into
    // forms must replace the whole string, not append to it or overwrite only a prefix.
    std::u16string out = u"leftover text longer than any number";
    FormatIntInto(value, out);
    EXPECT_EQ(out, FormatInt(value));
  }
  for (unsigned long long value : {0ULL, 9ULL, 4294967295ULL, ULLONG_MAX}) {
    std::u16string out = u"x";
    FormatUnsignedInto(value, out);
    EXPECT_EQ(out, FormatUnsigned(value));
  }
}

}  // namespace
}  // namespace zy
