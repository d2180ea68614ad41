// ZyEntityMotion: an entity's physics body and world transform, the part of
// it that every physics step reads and writes. Motions are not allocated
// with their entities but side by side in a pool of their own
// (base/slot_pool.hpp), so that a step over many entities walks dense
// memory and leaves the rest of each entity alone.
#pragma once

#include <cstddef>

#include "base/rotation.hpp"
#include "scene/entity/physics_body.hpp"

namespace zy {

struct ZyEntityMotion final {
  ZyPhysicsBody body;
  Matrix4 matrix = kIdentityMatrix4;

  static void* operator new(size_t size);
  static void operator delete(void* memory);
};

}  // namespace zy
