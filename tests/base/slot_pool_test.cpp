// The slot pool: slots apart and aligned, the last freed taken first, and a
// pool whose slots are all free starting again from its first slot.
#include "base/slot_pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace zy {
namespace {

// 40 bytes rounded up to the 16-byte alignment gives the 48-byte stride checked below.
constexpr size_t kSize = 40;
constexpr size_t kAlign = 16;

// Ten takes from a pool built with 4 as its third argument; sorting by address checks alignment
// and that no two slots lie closer than kSize.
TEST(SlotPoolTest, SlotsAreAlignedAndDoNotOverlapAcrossBlocks) {
  // When the pool is not pooled, slot placement is up to the allocator, so there is nothing to
  // check.
  if (!SlotPool::kPooled) GTEST_SKIP() << "every slot is a plain allocation";
  SlotPool pool(kSize, kAlign, 4);
  std::vector<char*> slots;
  for (int i = 0; i < 10; ++i) slots.push_back(static_cast<char*>(pool.Take()));
  std::set<char*> ordered(slots.begin(), slots.end());
  ASSERT_EQ(ordered.size(), slots.size());
  char* previous = nullptr;
  for (char* slot : ordered) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % kAlign, 0u);
    if (previous) {
      EXPECT_GE(slot - previous, static_cast<ptrdiff_t>(kSize));
    }
    previous = slot;
  }
  EXPECT_EQ(slots[1] - slots[0], 48) << "one block is carved in order, each slot rounded to 16";
  for (char* slot : slots) pool.Give(slot);
}

// Freed slots are reused last in, first out: third, given last, comes back first.
TEST(SlotPoolTest, FreedSlotsComeBackLastFirstAndAnEmptyPoolStartsOver) {
  if (!SlotPool::kPooled) GTEST_SKIP() << "every slot is a plain allocation";
  SlotPool pool(kSize, kAlign, 4);
  void* first = pool.Take();
  void* second = pool.Take();
  void* third = pool.Take();
  pool.Give(first);
  pool.Give(third);
  EXPECT_EQ(pool.Take(), third);
  EXPECT_EQ(pool.Take(), first);
  // All three given back leaves the pool with no slot in use, so the next takes restart from the
  // first slot in carving order.
  pool.Give(first);
  pool.Give(second);
  pool.Give(third);
  EXPECT_EQ(pool.Take(), first) << "all were free: carving starts again at the first slot";
  EXPECT_EQ(pool.Take(), second);
}

}  // namespace
}  // namespace zy
