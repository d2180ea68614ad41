// The collection definitions of a server (SVRAddCollectionDefinition): the
// queries that SendCollection, ProcessCannedOdbcCom and OdbcQryToDyn run,
// found by their identifier. Written by the main thread, read by scripts.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

struct CollectionDefinition {
  std::u16string identifier;
  std::u16string query;       // "$" + attribute name stands for the session's value
  std::u16string header;      // sent before the rows
  int32_t number = 0;         // HandleCollection's number
  int32_t letter = 0;         // HandleCollection's letter, as a character code
  std::u16string rowFormat;   // how a row's columns are written
};

class ZyCollectionDefinitions {
 public:
  virtual ~ZyCollectionDefinitions() = default;
  // A later definition of the same identifier replaces the earlier one.
  void Add(CollectionDefinition definition);
  std::optional<CollectionDefinition> Find(std::u16string_view identifier) const;
  size_t Count() const;

 private:
  mutable std::mutex m_lock;
  std::vector<CollectionDefinition> m_definitions;
};

}  // namespace zy
