// ZyKeyedTable: the engine's indexed store. Every database (visuals,
// entities, world objects, textures...) files each object under several
// named keys ("uid", "name", ...) in a fixed number of buckets per key.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/key_hash.hpp"
#include "base/pointer_index_map.hpp"

namespace zy {

// A numeric key hashes to its value, a text key through IndexedKeyHash (so
// a text that is a number lands where that number would). Stored keys are
// compared exactly, so 42 and u"42" share a bucket but never match.
using TableKey = std::variant<uint32_t, std::u16string>;

inline uint32_t TableKeyHash(const TableKey& key) {
  if (const auto* number = std::get_if<uint32_t>(&key)) return *number;
  return IndexedKeyHash(std::get<std::u16string>(key));
}

// Owns its objects. Chains keep insertion order and are searched and walked
// from the newest entry, so a later object with an equal key shadows an
// earlier one until it is removed. Taking an object leaves a hole in each of
// its chains (walks skip it) that is closed once holes fill half the chain,
// or a quarter of it when the chain would otherwise have to grow, so taking
// stays cheap in a long chain (every entity of one type shares one).
// Each filed object has a filing number that says where its places in the
// chains are kept; numbers of taken objects are reused, so filing allocates
// nothing per object once the arrays have grown.
// One recursive lock guards everything; callers that combine operations
// (find, then use) hold Lock() around them.
template <typename T>
class ZyKeyedTable {
 public:
  ZyKeyedTable(uint32_t bucket_count, std::initializer_list<std::u16string_view> key_names)
      : m_bucketCount(bucket_count == 0 ? 1 : bucket_count) {
    for (auto name : key_names) m_keyNames.emplace_back(name);
    m_buckets.assign(m_keyNames.size(), std::vector<Chain>(m_bucketCount));
  }
  virtual ~ZyKeyedTable() = default;
  ZyKeyedTable(const ZyKeyedTable&) = delete;
  ZyKeyedTable& operator=(const ZyKeyedTable&) = delete;

  uint32_t BucketCount() const { return m_bucketCount; }
  size_t KeyCount() const { return m_keyNames.size(); }
  // The position of a named key, or -1.
  int KeyIndex(std::u16string_view name) const {
    for (size_t i = 0; i < m_keyNames.size(); ++i) {
      if (m_keyNames[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
  size_t Size() const {
    std::lock_guard lock(m_mutex);
    return m_filingOf.Size();
  }
  // Re-entrant by design: a caller holds Lock() across a walk and calls the
  // table's own methods, which take it again.
  std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_mutex); }
  std::recursive_mutex& Mutex() const { return m_mutex; }

  // Files `item` under one key value per key, in key order (the values are
  // moved out of `keys`). Returns the item, or nullptr when the key list does
  // not match the table (the item is then destroyed).
  T* Add(std::unique_ptr<T> item, std::span<TableKey> keys) {
    if (!item || keys.size() != m_keyNames.size()) return nullptr;
    std::lock_guard lock(m_mutex);
    T* raw = item.get();
    const uint32_t filing = NewFiling(std::move(item));
    for (size_t k = 0; k < keys.size(); ++k) {
      const uint32_t bucket = TableKeyHash(keys[k]) % m_bucketCount;
      Chain& chain = m_buckets[k][bucket];
      if (ShouldCloseBeforeGrowing(chain)) CloseHoles(k, chain);
      PlaceOf(filing, k) = {bucket, static_cast<uint32_t>(chain.entries.size())};
      chain.entries.push_back({std::move(keys[k]), filing});
    }
    return raw;
  }
  T* Add(std::unique_ptr<T> item, std::vector<TableKey> keys) {
    return Add(std::move(item), std::span<TableKey>(keys));
  }

  // The newest object filed under `value` in key `key`, or nullptr.
  T* Find(size_t key, const TableKey& value) const {
    if (key >= m_keyNames.size()) return nullptr;
    std::lock_guard lock(m_mutex);
    const Chain& chain = m_buckets[key][TableKeyHash(value) % m_bucketCount];
    for (auto it = chain.entries.rbegin(); it != chain.entries.rend(); ++it) {
      if (it->filing != kHole && it->key == value) return m_items[it->filing].get();
    }
    return nullptr;
  }

  // Unfiles the object from every key and hands it back (nullptr when it is
  // not in this table).
  std::unique_ptr<T> Take(const T* item) {
    std::lock_guard lock(m_mutex);
    const uint32_t filing = m_filingOf.Find(item);
    if (filing == PointerIndexMap::kMissing) return nullptr;
    m_filingOf.Erase(item);
    for (size_t k = 0; k < m_keyNames.size(); ++k) Unfile(k, PlaceOf(filing, k));
    m_freeFilings.push_back(filing);
    return std::move(m_items[filing]);
  }

  bool Contains(const T* item) const {
    std::lock_guard lock(m_mutex);
    return m_filingOf.Find(item) != PointerIndexMap::kMissing;
  }

  // The objects of one bucket of a key, newest first.
  std::vector<T*> Bucket(size_t key, uint32_t bucket) const {
    std::vector<T*> items;
    if (key >= m_keyNames.size() || bucket >= m_bucketCount) return items;
    std::lock_guard lock(m_mutex);
    const Chain& chain = m_buckets[key][bucket];
    for (auto it = chain.entries.rbegin(); it != chain.entries.rend(); ++it) {
      if (it->filing != kHole) items.push_back(m_items[it->filing].get());
    }
    return items;
  }

  // Every object, bucket by bucket of `key`, each chain newest first: the
  // order in which databases write their files.
  std::vector<T*> Items(size_t key) const {
    std::vector<T*> items;
    if (key >= m_keyNames.size()) return items;
    std::lock_guard lock(m_mutex);
    items.reserve(m_filingOf.Size());
    for (const Chain& chain : m_buckets[key]) {
      for (auto it = chain.entries.rbegin(); it != chain.entries.rend(); ++it) {
        if (it->filing != kHole) items.push_back(m_items[it->filing].get());
      }
    }
    return items;
  }

  void Clear() {
    std::lock_guard lock(m_mutex);
    for (auto& per_key : m_buckets) {
      for (Chain& chain : per_key) {
        chain.entries.clear();
        chain.holes = 0;
      }
    }
    m_filingOf.Clear();
    m_items.clear();
    m_places.clear();
    m_freeFilings.clear();
  }

 private:
  static constexpr uint32_t kHole = UINT32_MAX;
  struct Entry {
    TableKey key;
    uint32_t filing;  // kHole: a hole left by Take
  };
  struct Chain {
    std::vector<Entry> entries;  // oldest first; walked from the back
    size_t holes = 0;
  };
  // Where an object is filed under one key.
  struct Place {
    uint32_t bucket;
    uint32_t index;  // in the chain's entries
  };

  uint32_t NewFiling(std::unique_ptr<T> item) {
    const T* raw = item.get();
    uint32_t filing = 0;
    if (m_freeFilings.empty()) {
      filing = static_cast<uint32_t>(m_items.size());
      m_items.push_back(std::move(item));
      m_places.resize(m_places.size() + m_keyNames.size());
    } else {
      filing = m_freeFilings.back();
      m_freeFilings.pop_back();
      m_items[filing] = std::move(item);
    }
    m_filingOf.Set(raw, filing);
    return filing;
  }
  Place& PlaceOf(uint32_t filing, size_t key) { return m_places[filing * m_keyNames.size() + key]; }

  static bool ShouldCloseBeforeGrowing(const Chain& chain) {
    const size_t size = chain.entries.size();
    return size == chain.entries.capacity() && chain.holes * 4 >= size && chain.holes > 0;
  }

  void Unfile(size_t key, Place place) {
    Chain& chain = m_buckets[key][place.bucket];
    chain.entries[place.index] = Entry{TableKey{}, kHole};
    ++chain.holes;
    if (chain.holes * 2 > chain.entries.size()) CloseHoles(key, chain);
  }
  // Moves the remaining entries together, in order, and tells their filings.
  void CloseHoles(size_t key, Chain& chain) {
    size_t kept = 0;
    for (Entry& entry : chain.entries) {
      if (entry.filing == kHole) continue;
      PlaceOf(entry.filing, key).index = static_cast<uint32_t>(kept);
      if (&chain.entries[kept] != &entry) chain.entries[kept] = std::move(entry);
      ++kept;
    }
    chain.entries.resize(kept);
    chain.holes = 0;
  }

  uint32_t m_bucketCount;
  std::vector<std::u16string> m_keyNames;
  std::vector<std::vector<Chain>> m_buckets;  // [key][bucket]
  PointerIndexMap m_filingOf;                 // filed object -> filing number
  std::vector<std::unique_ptr<T>> m_items;    // by filing number; nullptr: free
  std::vector<Place> m_places;                // [filing number x key count + key]
  std::vector<uint32_t> m_freeFilings;
  mutable std::recursive_mutex m_mutex;
};

}  // namespace zy
