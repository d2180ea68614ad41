// Scanning helpers of the control statements: matching parentheses and
// braces, skipping one statement, finding a switch label, and cutting a
// condition into tokens. Quotes are not considered by any of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zy {

constexpr size_t kNotFound = std::u16string_view::npos;

// Tab, line feed, carriage return and space.
inline bool IsBlankChar(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

// Tab, line feed, carriage return, space, "(", ")", ";", "{" and "}".
inline bool IsStatementSeparator(char16_t c) {
  switch (c) {
    case u'(': case u')': case u';': case u'{': case u'}':
      return true;
    default:
      return IsBlankChar(c);
  }
}

// `from` is just inside a "(": the index of the ")" that closes it.
size_t FindClosingParen(std::u16string_view text, size_t from);
// `from` is just inside a block: the index just past the "}" that closes it
// (braces opened on the way are matched).
size_t FindBlockEnd(std::u16string_view text, size_t from);
// The position after the statement at `from`: up to the next "(" or ";"; a
// ";" ends it; after a "(" a count from 1 goes up at "(" and down at ")" and
// ";", and the statement ends past the character that brings it to 0 and
// past one ";" directly after that.
size_t SkipStatement(std::u16string_view text, size_t from);

struct LabelScan {
  bool found = false;
  size_t cursor = 0;  // past the label when found, else where the scan ended
};
// Looks for `label` at brace depth 1 of the block that starts at `from`, at
// the start of the text or after a separator. An inner "}" also skips the
// character after it; the block's own "}" ends the scan, as does a rest
// shorter than the label.
LabelScan ScanForLabel(std::u16string_view text, size_t from, std::u16string_view label);

// Splits at spaces outside nested parentheses; leading blanks of a token are
// skipped, so runs of blanks make no empty tokens.
std::vector<std::u16string> SplitConditionText(std::u16string_view text);

}  // namespace zy
