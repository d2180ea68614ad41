// Collection definitions by identifier.
#include "server/collection_definitions.hpp"

#include <algorithm>

namespace zy {

void ZyCollectionDefinitions::Add(CollectionDefinition definition) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Identifiers are kept unique here, so the first match in Find is the only one.
  auto found = std::find_if(m_definitions.begin(), m_definitions.end(), [&](const auto& d) {
    return d.identifier == definition.identifier;
  });
  // A redefinition replaces the entry in place and keeps its position.
  if (found != m_definitions.end()) {
    *found = std::move(definition);
  } else {
    m_definitions.push_back(std::move(definition));
  }
}

std::optional<CollectionDefinition> ZyCollectionDefinitions::Find(
    std::u16string_view identifier) const {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const auto& definition : m_definitions) {
    // The definition is copied out under the lock, so the caller keeps it even if a later Add
    // replaces the entry.
    if (definition.identifier == identifier) return definition;
  }
  return std::nullopt;
}

size_t ZyCollectionDefinitions::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_definitions.size();
}

}  // namespace zy
