// Motions come from a pool of their own.
#include "scene/entity/entity_motion.hpp"

#include "base/slot_pool.hpp"

namespace zy {
namespace {

constexpr size_t kMotionsPerBlock = 256;

// Never destroyed: entities may outlive any static in the program.
SlotPool& MotionPool() {
  static SlotPool* pool =
      new SlotPool(sizeof(ZyEntityMotion), alignof(ZyEntityMotion), kMotionsPerBlock);
  return *pool;
}

}  // namespace

void* ZyEntityMotion::operator new(size_t /*size*/) { return MotionPool().Take(); }

void ZyEntityMotion::operator delete(void* memory) {
  if (memory) MotionPool().Give(memory);
}

}  // namespace zy
