// Box outlines as GL_LINES from a client array: twelve edges per box,
// coloured per vertex, lighting and textures off.
#include "render/frame/debug_boxes.hpp"

#include <array>

#include "render/gl/gl_api.hpp"
#include "render/gl/state_manager.hpp"
#include "scene/records/material.hpp"

namespace zy {
namespace {

// Seven floats, 28 bytes, per vertex: this is the stride given to both pointers.
struct LineVertex {
  float x, y, z;
  float r, g, b, a;
};

// Corner i takes max on x when bit 0 is set, on y with bit 1, on z with bit 2.
constexpr std::array<std::array<int, 2>, 12> kBoxEdges = {{{0, 1}, {2, 3}, {4, 5}, {6, 7},
                                                           {0, 2}, {1, 3}, {4, 6}, {5, 7},
                                                           {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

// For example, corner 5, binary 101, is (max.x, min.y, max.z).
LineVertex BoxCorner(const DebugBox& box, int corner) {
  return {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
          (corner & 4) ? box.max.z : box.min.z, box.color.x, box.color.y, box.color.z, 1.0f};
}

void DrawOutline(GlApi& gl, const DebugBox& box) {
  // Two vertices for each of the 12 edges.
  std::array<LineVertex, 24> lines{};
  for (size_t edge = 0; edge < kBoxEdges.size(); ++edge) {
    lines[edge * 2] = BoxCorner(box, kBoxEdges[edge][0]);
    lines[edge * 2 + 1] = BoxCorner(box, kBoxEdges[edge][1]);
  }
  // The pointers aim into a local array; DrawArrays reads it during the call, before the array
  // goes out of scope.
  gl.VertexPointer(3, GL_FLOAT, sizeof(LineVertex), &lines[0].x);
  gl.ColorPointer(4, GL_FLOAT, sizeof(LineVertex), &lines[0].r);
  gl.DrawArrays(GL_LINES, 0, GLsizei(lines.size()));
}

}  // namespace

void DebugBoxes::Draw(ZyStateManager& state, const Matrix16& view) const {
  if (m_boxes.empty()) return;
  GlApi& gl = state.Gl();
  GlStateCache& cache = state.Cache();
  cache.SetLighting(false);
  cache.SetBlendMode(kBlendModeNone);
  cache.EnableColorTracking(0);
  // Every texture slot is unbound so the lines show only their vertex colours.
  for (int unit = 0; unit < ZyMaterial::kSlotCount; ++unit) cache.BindTexture(unit, 0);
  // Buffer 0 makes the pointers client addresses.
  cache.BindVertexBuffer(0, 0);
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadMatrixf(view.data());
  // Only the position and colour arrays feed the draw.
  gl.DisableClientState(GL_NORMAL_ARRAY);
  gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.EnableClientState(GL_VERTEX_ARRAY);
  gl.EnableClientState(GL_COLOR_ARRAY);
  for (const DebugBox& box : m_boxes) {
    cache.SetLineWidth(box.lineWidth);
    DrawOutline(gl, box);
  }
  // The vertex array stays enabled; the width returns to 1 and lighting comes back on, whatever
  // they were before.
  gl.DisableClientState(GL_COLOR_ARRAY);
  cache.SetLineWidth(1.0f);
  cache.SetLighting(true);
}

}  // namespace zy
