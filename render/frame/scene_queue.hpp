// SceneQueue: how world objects, entities and the scene's own lists put
// meshes into this frame's queues. Queueing a mesh picks its level of detail,
// places it (billboard, follow camera), applies the distance fade and files
// one render item (two during a cross-fade) in the opaque or the transparent
// queue. Sources also add their lights here.
#pragma once

#include <cstdint>
#include <optional>

#include "render/frame/debug_boxes.hpp"
#include "render/frame/light_commit.hpp"
#include "render/frame/lod_choice.hpp"
#include "render/frame/render_item_pool.hpp"
#include "render/frame/render_queue.hpp"
#include "render/frame/view_info.hpp"
#include "scene/records/material_color.hpp"

namespace zy {

class CZyMesh;
class GlStateCache;
class ZyVisual;

struct MeshQueueOptions {
  // Values of the mesh's material that the world-object module keeps
  // (SetWldSortHint, SetShadowState*): the caller passes them.
  int renderOrderHint = 0;
  int shadowState = 0;
  int32_t timeOffset = 0;  // a world object's seed value
  // Measures the distance from here instead of the item's position
  // (particle batches).
  std::optional<Point3> referencePoint;
  // A posed node's DIFFUSE modifiers (multiplying the diffuse colour) and
  // opacity track (the alpha: of all four colours for an additive material).
  std::optional<Rgba> tint;
  std::optional<float> opacity;
};

class SceneQueue {
 public:
  SceneQueue(RenderQueue& queue, RenderItemPool& pool, FrameLights& lights, GlStateCache& cache);
  virtual ~SceneQueue() = default;
  SceneQueue(const SceneQueue&) = delete;
  SceneQueue& operator=(const SceneQueue&) = delete;

  void SetView(const ViewInfo& view) { m_view = view; }
  const ViewInfo& View() const { return m_view; }

  // False when nothing was queued: hidden, filtered by the shadow pass,
  // faded out, beyond the last transparent bucket, or the pool is used up.
  bool QueueMesh(CZyMesh& mesh, const Matrix16& world, const MeshQueueOptions& options = {});
  // Every node mesh of a posed visual, at the node's world matrix, with the
  // node counter counting down per node.
  void QueueVisual(const ZyVisual& visual, const MeshQueueOptions& options = {});
  FrameLights& Lights() { return m_lights; }
  DebugBoxes& Boxes() { return m_boxes; }

 private:
  float ItemDistance(const CZyMesh& mesh, const Point3& position) const;
  bool Emit(CZyMesh& level, const CZyMesh& owner, const Matrix16& world, float distance,
            const MeshQueueOptions& options, std::optional<float> lower_by);
  RenderItem* Acquire();

  RenderQueue& m_queue;
  RenderItemPool& m_pool;
  FrameLights& m_lights;
  GlStateCache& m_cache;
  ViewInfo m_view;
  DebugBoxes m_boxes;
  LodChoice m_lod;
  int m_nodeCounter = 0;
  bool m_fullLogged = false;
};

}  // namespace zy
