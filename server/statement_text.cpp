// Filling statement formats.
#include "server/statement_text.hpp"

namespace zy {

std::u16string FillStatement(std::u16string_view format,
                             std::initializer_list<std::u16string_view> values) {
  std::u16string out;
  auto next = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // A "%" at the end, or one followed by anything but "s" or "u" (such as "%d"), is copied as it
    // is.
    const bool placeholder = format[i] == u'%' && i + 1 < format.size() &&
                             (format[i + 1] == u's' || format[i + 1] == u'u');
    // Once the values run out, any remaining placeholders stay literal; extra values are ignored.
    if (!placeholder || next == values.end()) {
      out += format[i];
      continue;
    }
    for (char16_t unit : *next++) {
      out += unit;
      if (unit == u'\'') out += u'\'';
    }
    // Skips the placeholder letter. For example "n='%s'" with "o'k" gives "n='o''k'".
    ++i;
  }
  return out;
}

}  // namespace zy
