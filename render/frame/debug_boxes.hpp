// DebugBoxes: the outlined boxes of this frame (the selected world
// object's bounds and region, later collision and navigation shapes),
// collected while the scene is queued and drawn after the background
// visuals as unlit lines.
#pragma once

#include <vector>

#include "render/gl/matrix16.hpp"
#include "scene/records/box.hpp"

namespace zy {

class ZyStateManager;

struct DebugBox {
  Point3 min;
  Point3 max;
  Point3 color;  // r, g, b
  float lineWidth = 1.0f;
};

class DebugBoxes {
 public:
  void Add(const ZyBox& box, Point3 color, float line_width) {
    m_boxes.push_back({box.min, box.max, color, line_width});
  }
  void Clear() { m_boxes.clear(); }
  const std::vector<DebugBox>& Boxes() const { return m_boxes; }

  // Boxes are in world space: `view` is the view matrix.
  void Draw(ZyStateManager& state, const Matrix16& view) const;

 private:
  std::vector<DebugBox> m_boxes;
};

}  // namespace zy
