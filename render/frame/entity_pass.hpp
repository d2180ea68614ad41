// EntityPass: the frame renderer's walk over the entities of type 1. For
// each view it removes the entities whose self-delete time has come, skips
// those outside their pop-out radius, places their lights at them, poses
// their bound visuals and queues every visual that is not render-filtered.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "render/frame/scene_source.hpp"

namespace zy {

class ZyEntity;
class ZyEntityWorld;

class EntityPass : public EntityRenderSource {
 public:
  static constexpr int kVisualNotBound = 2;
  using FrameClock = std::function<uint32_t()>;

  EntityPass(ZyEntityWorld& entities, FrameClock frame_ms);

  void QueueForView(SceneQueue& queue, const ViewInfo& view) override;
  int SetVisualRenderFilter(std::u16string_view entity, std::u16string_view visual,
                            bool on) override;

 private:
  void QueueEntity(ZyEntity& entity, SceneQueue& queue, const ViewInfo& view);

  ZyEntityWorld& m_entities;
  FrameClock m_frameMs;
};

// Outside a pop-out radius above 0 around the viewer.
bool OutsidePopOutRadius(const ZyEntity& entity, const ViewInfo& view);

}  // namespace zy
