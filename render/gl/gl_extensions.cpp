// Whole-word extension matching and version parsing.
#include "render/gl/gl_extensions.hpp"

#include <cctype>

namespace zy {

// An empty name returns early: a leading, trailing or doubled space makes an empty word, which
// would otherwise match.
bool HasExtension(std::string_view list, std::string_view name) {
  if (name.empty()) return false;
  size_t start = 0;
  // Walks the words. For "GL_A GL_B" and "GL_B", the first word ends at 4, and the next starts at
  // 5 and runs to the end of the text.
  while (start < list.size()) {
    size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == name) return true;
    start = end + 1;
  }
  return false;
}

int ParseGlVersion(std::string_view version) {
  // digit() is false past the end of the text, so "4" alone gives 0.
  auto digit = [&version](size_t i) {
    return i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]));
  };
  if (!digit(0) || version.size() < 3 || version[1] != '.' || !digit(2)) return 0;
  // Reads exactly one digit on each side of the dot: "3.3" -> 33.
  return (version[0] - '0') * 10 + (version[2] - '0');
}

}  // namespace zy
