// The fixed pool of render items a frame queues from: 7000 items allocated
// once and handed out again every frame, so queueing never allocates.
#pragma once

#include <cstddef>
#include <vector>

#include "render/frame/render_item.hpp"

namespace zy {

class RenderItemPool {
 public:
  static constexpr size_t kCapacity = 7000;

  RenderItemPool() : m_items(kCapacity) {}
  virtual ~RenderItemPool() = default;

  // A fresh item, or null once the frame has used all of them.
  RenderItem* Acquire();
  // Gives back the item acquired last (it was not queued after all).
  void ReturnLast();
  // All items are free again (end of frame).
  void Reset() { m_used = 0; }
  size_t Used() const { return m_used; }

 private:
  std::vector<RenderItem> m_items;
  size_t m_used = 0;
};

}  // namespace zy
