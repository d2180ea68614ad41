// Macros: named command texts, stored unchanged (braces included). Defining
// a name again replaces its text. Names are case-sensitive.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace zy {

class MacroTable {
 public:
  void Define(std::u16string_view name, std::u16string_view text) {
    m_macros[std::u16string(name)] = std::u16string(text);
  }
  // The macro's text, or null.
  const std::u16string* Find(std::u16string_view name) const {
    auto it = m_macros.find(std::u16string(name));
    return it == m_macros.end() ? nullptr : &it->second;
  }
  size_t Count() const { return m_macros.size(); }

 private:
  std::unordered_map<std::u16string, std::u16string> m_macros;
};

}  // namespace zy
