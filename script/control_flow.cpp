// Control keywords and arithmetic statements.
#include "script/interpreter.hpp"
#include "script/keyword_maps.hpp"

namespace zy {

void ZyInterpreter::RunControlKeyword(int keyword, char16_t terminator, std::u16string_view text,
                                      size_t& cursor) {
  // Return moves the cursor to the end, so nothing more of this text runs.
  if (keyword == kKwReturn) {
    cursor = text.size();
    return;
  }
  // The cursor is expected to be just past the opening '(', since depth starts at 1. It ends just
  // past the matching ')'; for "a(b))x" that is right before 'x'. Other terminators leave the
  // cursor where it is.
  if (terminator != u'(') return;
  // Skip the parenthesised condition or value.
  for (int depth = 1; cursor < text.size() && depth > 0; ++cursor) {
    if (text[cursor] == u'(') ++depth;
    if (text[cursor] == u')') --depth;
  }
}

void ZyInterpreter::RunArithmeticStatement(std::u16string_view text, size_t& cursor) {
  // The statement runs up to the next ';', which is consumed. Without one, the rest of the text is
  // taken.
  const size_t end = text.find(u';', cursor);
  cursor = end == std::u16string_view::npos ? text.size() : end + 1;
}

}  // namespace zy
