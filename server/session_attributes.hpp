// The attributes of one session ("Username", "publicUID", one per top-level
// attribute definition), in the order they were added, behind their own
// lock. The attribute commands that read and change them come later; here
// a session gets its attributes and can be dumped.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zy {

class ZySessionAttributes {
 public:
  virtual ~ZySessionAttributes() = default;

  // Adds the attribute or replaces its value.
  void Set(std::u16string_view name, std::u16string_view value);
  std::optional<std::u16string> Get(std::u16string_view name) const;
  size_t Count() const;
  // "name:value" lines.
  std::u16string Dump() const;
  std::mutex& Mutex() const { return m_lock; }

 private:
  mutable std::mutex m_lock;
  std::vector<std::pair<std::u16string, std::u16string>> m_values;
};

}  // namespace zy
