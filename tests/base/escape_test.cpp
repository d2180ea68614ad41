// Escape tokens for the characters the command grammar uses.
#include "base/escape.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zy {
namespace {

constexpr std::u16string_view kGrammarCharacters = u"'\",()@&";
constexpr std::u16string_view kTokens[] = {u"[HY]", u"[QT]", u"[CM]", u"[LB]",
                                           u"[RB]", u"[AT]", u"[AM]"};

TEST(Escape, EachCharacterHasItsToken) {
  for (size_t i = 0; i < kGrammarCharacters.size(); ++i) {
    const std::u16string character(1, kGrammarCharacters[i]);
    EXPECT_EQ(EscapeEncode(u"a" + character + u"b"), u"a" + std::u16string(kTokens[i]) + u"b");
    EXPECT_EQ(EscapeDecode(u"a" + std::u16string(kTokens[i]) + u"b"), u"a" + character + u"b");
  }
}

TEST(Escape, EncodesEveryOccurrenceAndLeavesBracketsAlone) {
  EXPECT_EQ(EscapeEncode(u"Log(a,b) & [x]"), u"Log[LB]a[CM]b[RB] [AM] [x]");
  EXPECT_EQ(EscapeEncode(u",,"), u"[CM][CM]");
  EXPECT_EQ(EscapeEncode(u""), u"");
  EXPECT_EQ(EscapeDecode(u"[CM][CM][xx]"), u",,[xx]");
}

TEST(Escape, QuotesOnlyEncodingTouchesOnlyQuotes) {
  EXPECT_EQ(EscapeEncodeQuotes(u"it's \"a\",(b)@&"), u"it[HY]s [QT]a[QT],(b)@&");
}

// Any text without literal tokens survives encoding and decoding, and its
// encoded form holds none of the grammar's characters. The alphabet mixes the
// seven characters with brackets and the tokens' letters so that near-tokens
// and tokens adjacent to brackets are generated.
TEST(Escape, RoundTripOverGeneratedTexts) {
  const std::u16string alphabet = u"'\",()@&[]HYQTCMLBRAx ";
  std::mt19937 random(1234);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  int checked = 0;
  for (int n = 0; n < 5000; ++n) {
    std::u16string text;
    for (int i = length(random); i > 0; --i) text += alphabet[pick(random)];
    bool holds_token = false;
    for (auto token : kTokens) holds_token |= text.find(token) != std::u16string::npos;
    if (holds_token) continue;
    ++checked;
    const std::u16string encoded = EscapeEncode(text);
    ASSERT_EQ(encoded.find_first_of(kGrammarCharacters), std::u16string::npos) << n;
    ASSERT_EQ(EscapeDecode(encoded), text) << n;
  }
  EXPECT_GT(checked, 4000);
}

}  // namespace
}  // namespace zy
