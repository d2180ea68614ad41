// Render item hand-out.
#include "render/frame/render_item_pool.hpp"

namespace zy {

RenderItem* RenderItemPool::Acquire() {
  if (m_used == m_items.size()) return nullptr;
  RenderItem& item = m_items[m_used++];
  // The item is reset to defaults, so links, colour and mesh from an earlier frame never carry
  // over.
  item = RenderItem{};
  return &item;
}

void RenderItemPool::ReturnLast() {
  if (m_used > 0) --m_used;
}

}  // namespace zy
