// Background visuals: each node mesh keeps the view's rotation while its
// position moves with the camera.
#include "render/frame/background_visuals.hpp"

#include "render/frame/view_info.hpp"
#include "render/frame/visual_renderer.hpp"
#include "render/gl/state_manager.hpp"
#include "scene/entity/visual_instance.hpp"
#include "scene/records/visual.hpp"

namespace zy {
namespace {

constexpr int kMaxFrameDepth = 64;  // links refuse cycles; this only bounds the walk

}  // namespace

// Multiplies the node's matrix by each parent in turn, nearest first, stopping after 64 parents.
Matrix16 NodeFramePlacement(const ZyNode& node) {
  Matrix16 placed = node.Frame().matrix;
  const ZyFrame* parent = node.Frame().Parent();
  for (int depth = 0; parent && depth < kMaxFrameDepth; ++depth, parent = parent->Parent()) {
    placed = Multiply(placed, parent->matrix);
  }
  return placed;
}

BackgroundVisuals::BackgroundVisuals() = default;
BackgroundVisuals::~BackgroundVisuals() = default;
void BackgroundVisuals::Add(const ZyVisual& visual) {
  m_visuals.push_back(MakeVisualInstance(visual));
}
void BackgroundVisuals::Clear() { m_visuals.clear(); }

void BackgroundVisuals::Draw(ZyStateManager& state, VisualRenderer& renderer,
                             const ViewInfo& view) {
  // With nothing queued, GL state is left untouched.
  if (m_visuals.empty()) return;
  GlApi& gl = state.Gl();
  state.Cache().SetLighting(false);
  gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  gl.MatrixMode(GL_MODELVIEW);
  // The view goes on the modelview stack once for the whole pass.
  gl.LoadMatrixf(view.view.data());
  for (const auto& visual : m_visuals) {
    for (const auto& node : visual->Nodes()) {
      const auto& mesh = node->Mesh();
      if (!mesh || !mesh->material) continue;
      Matrix16 world = NodeFramePlacement(*node);
      // The viewer's position is added to the translation in elements 12 to 14: a node at (0, 10,
      // 0) seen from (500, 2, -30) is drawn at (500, 12, -30), so it keeps its distance from the
      // viewer.
      world[12] += view.position.x;
      world[13] += view.position.y;
      world[14] += view.position.z;
      renderer.DrawMesh(*mesh, world, mesh->material->EffectiveColor(), *mesh->material);
    }
  }
  // Depth and lighting come back on whatever they were before the call.
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthMask(GL_TRUE);
  state.Cache().SetLighting(true);
}

}  // namespace zy
