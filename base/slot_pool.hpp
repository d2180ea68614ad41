// SlotPool: memory for many objects of one size, carved in order from
// blocks that the pool keeps. A freed slot is handed out again before any
// new one (the last freed first); once every slot is free the pool gives
// back all its blocks but the first and starts again from its start, so
// objects made together lie together. Thread-safe. Pools meant to outlive every object they hold are
// made with new and never destroyed. Under AddressSanitizer every slot is a
// plain allocation of its own, so that a pointer into a freed slot is still
// caught.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace zy {

#if defined(__SANITIZE_ADDRESS__)
#define ZY_SLOT_POOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZY_SLOT_POOL_PLAIN 1
#endif
#endif

class SlotPool {
 public:
#ifdef ZY_SLOT_POOL_PLAIN
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif

  SlotPool(size_t slot_size, size_t slot_align, size_t slots_per_block);
  ~SlotPool();
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  void* Take();
  void Give(void* slot);

 private:
  const size_t m_slotSize;  // a multiple of the alignment
  const size_t m_slotAlign;
  const size_t m_slotsPerBlock;
  std::mutex m_mutex;
  std::vector<std::byte*> m_blocks;
  size_t m_handedOut = 0;  // slots handed out from the blocks in order
  size_t m_live = 0;
  // Listed apart from the slots: taking one reads nothing from a slot that
  // may have left the cache long ago.
  std::vector<void*> m_free;
};

}  // namespace zy
