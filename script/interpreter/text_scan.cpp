// Scanning helpers of the control statements.
#include "script/interpreter/text_scan.hpp"

namespace zy {

// Depth 1 stands for the "(" already passed. In "a(b)c)" from 0, the inner pair raises the depth
// to 2 and back, and index 5 is returned; unbalanced text gives kNotFound.
size_t FindClosingParen(std::u16string_view text, size_t from) {
  int depth = 1;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == u'(') ++depth;
    if (text[i] == u')' && --depth == 0) return i;
  }
  return kNotFound;
}

size_t FindBlockEnd(std::u16string_view text, size_t from) {
  int depth = 1;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == u'{') ++depth;
    if (text[i] == u'}' && --depth == 0) return i + 1;
  }
  return kNotFound;
}

// Example: "Set(a,1);Next" from 0 stops at the "(" at 3. The ")" at 7 brings the count to 0, and
// the ";" at 8 is passed too, giving 9. Text without "(" or ";" gives its size.
size_t SkipStatement(std::u16string_view text, size_t from) {
  size_t i = from;
  while (i < text.size() && text[i] != u'(' && text[i] != u';') ++i;
  if (i >= text.size()) return text.size();
  if (text[i] == u';') return i + 1;
  int count = 1;
  for (++i; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'(') ++count;
    if ((c == u')' || c == u';') && --count == 0) break;
  }
  if (i >= text.size()) return text.size();
  ++i;
  if (i < text.size() && text[i] == u';') ++i;
  return i;
}

LabelScan ScanForLabel(std::u16string_view text, size_t from, std::u16string_view label) {
  // The block's own "{" at `from` raises the depth from 0 to 1, the only depth at which labels
  // match.
  int depth = 0;
  size_t i = from;
  while (i < text.size() && text.size() - i >= label.size()) {
    const char16_t c = text[i];
    if (c == u'{') {
      ++depth;
      ++i;
    } else if (c == u'}') {
      if (--depth == 0) return {false, i + 1};
      i += 2;  // the character after an inner "}" is never examined
    } else if (depth == 1 && text.substr(i, label.size()) == label &&
               (i == 0 || IsStatementSeparator(text[i - 1]))) {
      return {true, i + label.size()};
    } else {
      ++i;
    }
  }
  // An inner "}" can step i past the end, hence the cap at the text's size.
  return {false, i < text.size() ? i : text.size()};
}

std::vector<std::u16string> SplitConditionText(std::u16string_view text) {
  std::vector<std::u16string> tokens;
  size_t i = 0;
  while (true) {
    while (i < text.size() && IsBlankChar(text[i])) ++i;
    if (i >= text.size()) return tokens;
    const size_t start = i;
    int depth = 0;
    for (; i < text.size(); ++i) {
      const char16_t c = text[i];
      // Only a space splits; a tab inside a token stays in it. For example, "a (b c) d" gives "a",
      // "(b c)" and "d".
      if (c == u' ' && depth == 0) break;
      if (c == u'(') ++depth;
      if (c == u')' && depth > 0) --depth;
    }
    tokens.emplace_back(text.substr(start, i - start));
  }
}

}  // namespace zy
