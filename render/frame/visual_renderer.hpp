// VisualRenderer: draws meshes with their materials. Drawing one mesh sets
// the material colours (or the mesh's shaders), culling, the sixteen texture slots, colour tracking
// and alpha to coverage through the state manager, then hands the geometry
// to the MeshRenderer. The opaque and transparent passes walk the queues.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "render/gl/matrix16.hpp"
#include "scene/records/material_color.hpp"

namespace zy {

class CZyMesh;
class MeshRenderer;
class RenderQueue;
class ZyMaterial;
class ZyStateManager;
struct RenderItem;

class VisualRenderer {
 public:
  VisualRenderer(ZyStateManager& state, MeshRenderer& meshes);
  virtual ~VisualRenderer() = default;
  VisualRenderer(const VisualRenderer&) = delete;
  VisualRenderer& operator=(const VisualRenderer&) = delete;

  // `material` gives the cull flag, the texture slots and alpha to
  // coverage; `color` what is committed. The modelview holds the view.
  // With `shaders`, the shader list that applies to the mesh (if any)
  // draws it instead of the fixed-function path; without, and with no
  // list, it draws with no program bound.
  void DrawMesh(CZyMesh& mesh, const Matrix16& world, const MaterialColorValues& color,
                const ZyMaterial& material, bool shaders = true);

  // Starts the passes of one view: nothing counts as drawn yet.
  void BeginPasses(uint32_t frame_number);
  void DrawOpaque(const RenderQueue& queue);
  void DrawTransparent(const RenderQueue& queue);

  // Every draw of the passes uses this material instead of the mesh's (null: none).
  void SetGlobalMaterial(const ZyMaterial* material) { m_globalMaterial = material; }
  const ZyMaterial* GlobalMaterial() const { return m_globalMaterial; }
  // The time offset of the item drawn last, for shader hooks.
  int32_t CurrentTimeOffset() const { return m_timeOffset; }
  uint32_t DrawCount() const { return m_draws; }

 private:
  struct Drawn {
    const CZyMesh* mesh;
    Matrix16 world;
    bool operator==(const Drawn&) const = default;
  };
  struct DrawnHash {
    size_t operator()(const Drawn& drawn) const;
  };

  void DrawItem(const RenderItem& item);
  void DrawWithShaders(CZyMesh& mesh, const Matrix16& world, const MaterialColorValues& color,
                       const std::vector<std::u16string>& list);
  void SetTextureSlots(const ZyMaterial& material);

  ZyStateManager& m_state;
  MeshRenderer& m_meshes;
  const ZyMaterial* m_globalMaterial = nullptr;
  uint32_t m_frameNumber = 0;
  int32_t m_timeOffset = 0;
  uint32_t m_draws = 0;
  // Items drawn in this view: the same mesh queued twice at the same place
  // (an object reached by two visibility lists) is drawn once.
  std::unordered_set<Drawn, DrawnHash> m_drawn;
};

}  // namespace zy
