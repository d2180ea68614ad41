// What the frame renderer asks of the world objects and the entities, which
// live above the renderer: queue what a view sees (and add their lights),
// and the per-object render settings that scripts change. The world and
// entity modules implement these and attach themselves to the scene; until
// they do, the frame draws no world and no entities.
#pragma once

#include <cstdint>
#include <string_view>

namespace zy {

class SceneQueue;
struct ViewInfo;

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Called under the simulation lock, once per view drawn (the scene, a
  // shadow view): queue meshes and visual instances with their world
  // matrices, add lights.
  virtual void QueueForView(SceneQueue& queue, const ViewInfo& view) = 0;
};

class WorldRenderSource : public SceneSource {
 public:
  // The world data's force-render flag.
  virtual void SetForceRender(bool on) = 0;
  // False when no object has that name.
  virtual bool SetShadowState(std::u16string_view object, int8_t state) = 0;
  virtual void SetShadowStateByTexture(std::u16string_view texture, int8_t state) = 0;
};

class EntityRenderSource : public SceneSource {
 public:
  static constexpr int kRenderFilterSet = 1;
  static constexpr int kEntityNotFound = 0;
  // kRenderFilterSet, or an error code (kEntityNotFound, or a code of the
  // entity module's for a visual that is not bound).
  virtual int SetVisualRenderFilter(std::u16string_view entity, std::u16string_view visual,
                                    bool on) = 0;
};

// The user interface drawn over the frame (the menu system).
class GuiLayer {
 public:
  virtual ~GuiLayer() = default;
  // At the start of every frame, before anything is drawn.
  virtual void FrameStarts() {}
  virtual void Draw() = 0;
};

}  // namespace zy
