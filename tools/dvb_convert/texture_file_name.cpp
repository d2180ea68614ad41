// Plain texture names and their uniqueness within one conversion.
#include "tools/dvb_convert/texture_file_name.hpp"

#include <algorithm>
#include <cctype>

namespace zy {
namespace {

// Each byte arrives as unsigned char, which keeps isalnum defined for bytes above 127.
bool IsPlainChar(unsigned char c) {
  return std::isalnum(c) || c == '.' || c == '_' || c == '-';
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

std::string PlainTextureName(std::string_view reference) {
  const size_t last = reference.find_last_of("/\\");
  std::string_view file = last == std::string_view::npos ? reference : reference.substr(last + 1);
  // Leading dots are removed, so ".." becomes empty and then "texture", and "../img/my wood.png"
  // becomes "my_wood.png".
  file.remove_prefix(std::min(file.find_first_not_of('.'), file.size()));
  std::string name;
  for (unsigned char c : file) name += IsPlainChar(c) ? char(c) : '_';
  return name.empty() ? "texture" : name;
}

std::string WithExtension(const std::string& name, std::string_view extension) {
  // With no dot, the extension is simply appended.
  const size_t dot = name.rfind('.');
  return name.substr(0, dot == std::string::npos ? name.size() : dot) + std::string(extension);
}

std::string ExtensionOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : Lower(std::string(name.substr(dot + 1)));
}

std::string TextureNameRegistry::Claim(const std::string& name) {
  std::string candidate = name;
  // The extension runs from the last dot, or is "" when the name has no dot.
  const std::string extension = name.substr(std::min(name.rfind('.'), name.size()));
  // Names are compared in lower case. If "Wood.png" is taken, "wood.PNG" becomes "wood_1.PNG",
  // then "wood_2.PNG" if that is taken too.
  for (int n = 1; m_taken.count(Lower(candidate)) > 0; ++n) {
    candidate = WithExtension(name, "_" + std::to_string(n) + extension);
  }
  m_taken.insert(Lower(candidate));
  return candidate;
}

}  // namespace zy
