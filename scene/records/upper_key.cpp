// ASCII upper-casing of lookup keys.
#include "scene/records/upper_key.hpp"

namespace zy {

std::u16string UpperKey(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return key;
}

}  // namespace zy
