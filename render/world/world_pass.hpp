// WorldPass: the frame renderer's walk over the static world. For each view
// it takes the always-drawn objects, then the objects listed in the
// octree leaf holding the camera whose region contains the camera
// (boundaries included). Objects linked by any of those are suppressed
// for the view. The rest queue their mesh when its bounds pass the view
// frustum, add their light, and the selected object shows its bounds and
// region as debug boxes. Runs under the world gate, like every user of the
// world data.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "render/frame/scene_source.hpp"

namespace zy {

class WorldGate;
class ZyWorldData;
class ZyWorldObject;
struct FrameStats;

// What the last view queued from the world.
struct WorldPassCounts {
  uint32_t leafObjects = 0;  // identifiers listed in the camera's leaf
  uint32_t objects = 0;      // objects that went through the object step
  uint32_t meshes = 0;       // meshes that passed the frustum and were queued
};

class WorldPass : public WorldRenderSource {
 public:
  // `gate` is taken by the settings calls (commands); the views hold it already.
  WorldPass(ZyWorldData& world, WorldGate* gate);

  void QueueForView(SceneQueue& queue, const ViewInfo& view) override;
  void SetForceRender(bool on) override;
  bool SetShadowState(std::u16string_view object, int8_t state) override;
  void SetShadowStateByTexture(std::u16string_view texture, int8_t state) override;

  const WorldPassCounts& LastCounts() const { return m_counts; }

 private:
  void CollectCandidates(const ViewInfo& view);
  void QueueObject(ZyWorldObject& object, SceneQueue& queue, const ViewInfo& view);

  ZyWorldData& m_world;
  WorldGate* m_gate;
  // Per view; kept to reuse their storage.
  std::vector<ZyWorldObject*> m_candidates;
  std::unordered_set<int32_t> m_suppressed;
  WorldPassCounts m_counts;
};

}  // namespace zy
