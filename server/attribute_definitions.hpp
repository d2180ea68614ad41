// The attribute definitions of a server (SVRAddAttribute): a small tree of
// named types. Indexed definitions become channels of the session table;
// every top-level definition becomes an attribute of each new session.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

struct AttributeDefinition {
  std::u16string name;
  std::u16string type;
  std::vector<AttributeDefinition> children;
};

class ZyAttributeDefinitions {
 public:
  virtual ~ZyAttributeDefinitions() = default;

  // Adds or updates `name` at the top level, under `parent`, or under
  // `parent`'s child `middle`; missing parents are created without a type.
  void Add(std::u16string_view name, std::u16string_view type, std::u16string_view parent,
           std::u16string_view middle, bool no_database);
  // Names of the "Indexed" and "SecureIndex" definitions, each definition
  // before its children.
  std::vector<std::u16string> IndexedNames() const;
  std::vector<AttributeDefinition> TopLevel() const;
  bool IsNoDatabaseName(std::u16string_view name) const;

 private:
  mutable std::mutex m_lock;
  std::vector<AttributeDefinition> m_definitions;
  std::set<std::u16string, std::less<>> m_noDatabase;
};

}  // namespace zy
