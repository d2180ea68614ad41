// The attribute definition tree.
#include "server/attribute_definitions.hpp"

#include <algorithm>

namespace zy {
namespace {

// Returns the entry named `name`, appending one with empty type and children when it is absent;
// the reference is used only before the next insertion into that same vector, which could move it.
AttributeDefinition& Child(std::vector<AttributeDefinition>& list, std::u16string_view name) {
  auto found = std::find_if(list.begin(), list.end(),
                            [name](const AttributeDefinition& d) { return d.name == name; });
  if (found != list.end()) return *found;
  list.push_back({std::u16string(name), {}, {}});
  return list.back();
}

bool IsIndexed(const std::u16string& type) { return type == u"Indexed" || type == u"SecureIndex"; }

void CollectIndexed(const std::vector<AttributeDefinition>& list, std::vector<std::u16string>& out) {
  for (const auto& definition : list) {
    if (IsIndexed(definition.type)) out.push_back(definition.name);
    CollectIndexed(definition.children, out);
  }
}

}  // namespace

// Example: Add(u"x", u"Indexed", u"a", u"b") makes an untyped a at the top, b under it and x under
// b; `middle` is ignored without `parent`, and the no-database mark is kept by name alone,
// whatever the level.
void ZyAttributeDefinitions::Add(std::u16string_view name, std::u16string_view type,
                                 std::u16string_view parent, std::u16string_view middle,
                                 bool no_database) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<AttributeDefinition>* list = &m_definitions;
  if (!parent.empty()) list = &Child(*list, parent).children;
  if (!parent.empty() && !middle.empty()) list = &Child(*list, middle).children;
  Child(*list, name).type.assign(type);
  if (no_database) m_noDatabase.emplace(name);
}

std::vector<std::u16string> ZyAttributeDefinitions::IndexedNames() const {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<std::u16string> names;
  CollectIndexed(m_definitions, names);
  return names;
}

// Returns a copy of the whole tree, children included, so the caller reads it without holding the
// lock.
std::vector<AttributeDefinition> ZyAttributeDefinitions::TopLevel() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_definitions;
}

bool ZyAttributeDefinitions::IsNoDatabaseName(std::u16string_view name) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_noDatabase.contains(name);
}

}  // namespace zy
