// Name <-> identifier map.
#include "base/name_id_map.hpp"

#include "base/key_hash.hpp"
#include "platform/log.hpp"

namespace zy {

NameIdMap::NameIdMap() : m_byName(kBuckets), m_byId(kBuckets) {}

// The cast puts negative identifiers in range: -1 becomes 4294967295, which is bucket 295.
uint32_t NameIdMap::IdBucket(int id) {
  return static_cast<uint32_t>(id) % kBuckets;
}

void NameIdMap::Register(std::u16string_view name, int id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Both directions are filed under one lock, and a duplicate pair is filed again, so Size counts
  // registrations, not distinct names.
  m_byName[KeyBucket(name, kBuckets)].push_back({std::u16string(name), id});
  m_byId[IdBucket(id)].push_back({std::u16string(name), id});
  ++m_size;
}

void NameIdMap::RegisterAll(const std::vector<NameIdEntry>& entries) {
  for (const auto& entry : entries) Register(entry.name, entry.id);
}

// A registered identifier of 0 reads the same as a miss; Contains tells the two apart.
int NameIdMap::LookupId(std::u16string_view name, bool report) const {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto& chain = m_byName[KeyBucket(name, kBuckets)];
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (it->name == name) return it->id;
    }
  }
  // Logging runs after the scope above has released the lock.
  if (report) LogLinePair(u"Map cannot find :", name);
  return 0;
}

std::u16string NameIdMap::LookupName(int id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto& chain = m_byId[IdBucket(id)];
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it->id == id) return it->name;
  }
  return {};
}

// Order does not matter for a yes or no answer, so the chain is walked from the front.
bool NameIdMap::Contains(std::u16string_view name) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& entry : m_byName[KeyBucket(name, kBuckets)]) {
    if (entry.name == name) return true;
  }
  return false;
}

}  // namespace zy
