// A two-way map between names and integer identifiers, hashed into 500
// buckets each way. Registration never replaces: the newest entry of a name
// is found first, and two names may share an identifier.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

struct NameIdEntry {
  std::u16string_view name;
  int id;
};

class NameIdMap {
 public:
  static constexpr uint32_t kBuckets = 500;

  NameIdMap();
  virtual ~NameIdMap() = default;

  void Register(std::u16string_view name, int id);
  void RegisterAll(const std::vector<NameIdEntry>& entries);

  // The identifier of the name, or 0 when absent. With `report` a miss logs
  // "Map cannot find :" and the name.
  int LookupId(std::u16string_view name, bool report = false) const;
  // The newest name registered for the identifier, or empty.
  std::u16string LookupName(int id) const;
  bool Contains(std::u16string_view name) const;
  size_t Size() const { return m_size; }

 private:
  struct Entry {
    std::u16string name;
    int id;
  };
  static uint32_t IdBucket(int id);

  // Chains are kept oldest first and searched from the back (newest first).
  std::vector<std::vector<Entry>> m_byName;
  std::vector<std::vector<Entry>> m_byId;
  size_t m_size = 0;
  // Every map owns a lock: the client's maps are read on the main thread,
  // each server script context's on its receive thread. Never re-entered.
  mutable std::mutex m_mutex;
};

}  // namespace zy
