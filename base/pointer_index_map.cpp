// Linear probing with backward-shift removal: no tombstones, so a probe
// never walks past entries that are gone.
#include "base/pointer_index_map.hpp"

#include <algorithm>
#include <bit>

namespace zy {
namespace {

constexpr size_t kFirstSlotCount = 16;
constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ull;

}  // namespace

// Objects made one after another usually lie close together, and so do
// their slots: filling and growing the array then run through it mostly in
// order. Each stretch of addresses as long as the array is moved by a
// scrambled offset, so that stretches far apart do not pile onto the same
// slots.
size_t PointerIndexMap::Home(const void* key) const {
  const uint64_t unit = reinterpret_cast<uintptr_t>(key) >> 4;  // allocations are 16-aligned
  const uint64_t stretch = unit >> m_bits;
  return static_cast<size_t>(unit + stretch * kGoldenRatio) & (m_slots.size() - 1);
}

size_t PointerIndexMap::Probe(const void* key) const {
  const size_t mask = m_slots.size() - 1;
  size_t i = Home(key);
  while (m_slots[i].key && m_slots[i].key != key) i = (i + 1) & mask;
  return i;
}

void PointerIndexMap::Set(const void* key, uint32_t value) {
  if ((m_size + 1) * 2 > m_slots.size()) Grow();
  Slot& slot = m_slots[Probe(key)];
  if (!slot.key) ++m_size;
  slot = {key, value};
}

uint32_t PointerIndexMap::Find(const void* key) const {
  if (m_size == 0 || !key) return kMissing;
  const Slot& slot = m_slots[Probe(key)];
  return slot.key ? slot.value : kMissing;
}

// Each later entry of the probe run moves into the hole when its home does
// not lie between the hole and itself (cyclically).
bool PointerIndexMap::Erase(const void* key) {
  if (m_size == 0 || !key) return false;
  const size_t mask = m_slots.size() - 1;
  size_t hole = Probe(key);
  if (!m_slots[hole].key) return false;
  for (size_t next = (hole + 1) & mask; m_slots[next].key; next = (next + 1) & mask) {
    const size_t home = Home(m_slots[next].key);
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      m_slots[hole] = m_slots[next];
      hole = next;
    }
  }
  m_slots[hole] = {};
  --m_size;
  return true;
}

// Keeps the array: a map that was emptied is usually filled again.
void PointerIndexMap::Clear() {
  std::fill(m_slots.begin(), m_slots.end(), Slot{});
  m_size = 0;
}

void PointerIndexMap::Grow() {
  const size_t count = m_slots.empty() ? kFirstSlotCount : m_slots.size() * 2;
  std::vector<Slot> old(count);
  old.swap(m_slots);
  m_bits = static_cast<unsigned>(std::countr_zero(count));
  m_size = 0;
  for (const Slot& slot : old) {
    if (slot.key) Set(slot.key, slot.value);
  }
}

}  // namespace zy
