// PointerIndexMap: from an object's address to a number, in one array
// (open addressing, linear probing, at most half full), so that adding an
// entry allocates nothing but the occasional doubling of the array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zy {

class PointerIndexMap {
 public:
  static constexpr uint32_t kMissing = UINT32_MAX;

  size_t Size() const { return m_size; }
  // Adds or replaces the number of `key` (not nullptr).
  void Set(const void* key, uint32_t value);
  // The number of `key`, or kMissing.
  uint32_t Find(const void* key) const;
  // False when `key` was not there.
  bool Erase(const void* key);
  void Clear();

 private:
  struct Slot {
    const void* key = nullptr;  // nullptr: empty
    uint32_t value = 0;
  };

  size_t Home(const void* key) const;
  // The slot holding `key`, or the empty slot where its probe ends.
  size_t Probe(const void* key) const;
  void Grow();

  std::vector<Slot> m_slots;  // a power of two long, or empty
  size_t m_size = 0;
  unsigned m_bits = 0;        // log2(slot count)
};

}  // namespace zy
