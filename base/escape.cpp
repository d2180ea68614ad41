// Escape token encoding and decoding: tokens in table order.
#include "base/escape.hpp"

namespace zy {
namespace {

struct Token {
  char16_t character;
  std::u16string_view token;
};

constexpr Token kTokens[] = {
    {u'\'', u"[HY]"}, {u'"', u"[QT]"}, {u',', u"[CM]"}, {u'(', u"[LB]"},
    {u')', u"[RB]"},  {u'@', u"[AT]"}, {u'&', u"[AM]"},
};

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from,
                          std::u16string_view to) {
  std::u16string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t at = text.find(from); at != std::u16string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

// One pass: no token holds a character that is encoded, so replacing in
// table order and replacing all at once give the same text.
std::u16string Encode(std::u16string_view text, size_t token_count) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    size_t i = 0;
    while (i < token_count && kTokens[i].character != c) ++i;
    if (i < token_count) {
      out.append(kTokens[i].token);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::u16string EscapeEncode(std::u16string_view text) {
  return Encode(text, std::size(kTokens));
}

std::u16string EscapeEncodeQuotes(std::u16string_view text) { return Encode(text, 2); }

std::u16string EscapeDecode(std::u16string_view text) {
  std::u16string out(text);
  for (const Token& t : kTokens) out = ReplaceAll(out, t.token, std::u16string_view(&t.character, 1));
  return out;
}

}  // namespace zy
