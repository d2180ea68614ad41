// Session attributes.
#include "server/session_attributes.hpp"

#include <algorithm>

namespace zy {

// A name already present has its value replaced in place, so names stay unique and keep their
// first position. A new name is appended. The search is linear in the number of attributes.
void ZySessionAttributes::Set(std::u16string_view name, std::u16string_view value) {
  std::lock_guard<std::mutex> lock(m_lock);
  auto found = std::find_if(m_values.begin(), m_values.end(),
                            [name](const auto& entry) { return entry.first == name; });
  if (found != m_values.end()) {
    found->second.assign(value);
  } else {
    m_values.emplace_back(name, value);
  }
}

std::optional<std::u16string> ZySessionAttributes::Get(std::u16string_view name) const {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const auto& [key, value] : m_values) {
    // The value is copied out under the lock, so the caller never keeps a reference into the list
    // once the lock is released. An unknown name gives nullopt, which is distinct from an empty
    // value.
    if (key == name) return value;
  }
  return std::nullopt;
}

size_t ZySessionAttributes::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_values.size();
}

std::u16string ZySessionAttributes::Dump() const {
  std::lock_guard<std::mutex> lock(m_lock);
  std::u16string text;
  // Each entry becomes "name:value \n" in insertion order, for example name "a" with value "7"
  // gives "a:7 \n". With no entries the result is empty.
  for (const auto& [key, value] : m_values) text += key + u":" + value + u" \n";
  return text;
}

}  // namespace zy
