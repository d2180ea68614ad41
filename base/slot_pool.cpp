// Slot pool: blocks carved in order, freed slots reused last first.
#include "base/slot_pool.hpp"

#include <new>

namespace zy {

SlotPool::SlotPool(size_t slot_size, size_t slot_align, size_t slots_per_block)
    : m_slotSize((slot_size + slot_align - 1) / slot_align * slot_align),
      m_slotAlign(slot_align),
      m_slotsPerBlock(slots_per_block) {}

SlotPool::~SlotPool() {
  for (std::byte* block : m_blocks) ::operator delete(block, std::align_val_t(m_slotAlign));
}

void* SlotPool::Take() {
  if (!kPooled) return ::operator new(m_slotSize, std::align_val_t(m_slotAlign));
  std::lock_guard lock(m_mutex);
  ++m_live;
  if (!m_free.empty()) {
    void* slot = m_free.back();
    m_free.pop_back();
    return slot;
  }
  if (m_handedOut == m_blocks.size() * m_slotsPerBlock) {
    void* block = ::operator new(m_slotSize * m_slotsPerBlock, std::align_val_t(m_slotAlign));
    m_blocks.push_back(static_cast<std::byte*>(block));
  }
  const size_t slot = m_handedOut++;
  return m_blocks[slot / m_slotsPerBlock] + slot % m_slotsPerBlock * m_slotSize;
}

void SlotPool::Give(void* slot) {
  if (!kPooled) {
    ::operator delete(slot, std::align_val_t(m_slotAlign));
    return;
  }
  std::lock_guard lock(m_mutex);
  if (--m_live == 0) {
    // Every slot is free: all blocks but the first go back, and carving
    // starts again from the start.
    for (size_t i = 1; i < m_blocks.size(); ++i) {
      ::operator delete(m_blocks[i], std::align_val_t(m_slotAlign));
    }
    if (m_blocks.size() > 1) m_blocks.resize(1);
    m_free.clear();
    m_free.shrink_to_fit();
    m_handedOut = 0;
    return;
  }
  m_free.push_back(slot);
}

}  // namespace zy
