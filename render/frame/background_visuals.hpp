// Background visuals (sky domes, distant scenery): instances of visuals
// drawn first in the 3D scene, without lighting and depth, centred on the
// viewer so that they never come nearer.
#pragma once

#include <memory>
#include <vector>

#include "render/gl/matrix16.hpp"

namespace zy {

class VisualRenderer;
class ZyNode;
class ZyStateManager;
class ZyVisual;
struct ViewInfo;

// A node's frame placed through the frames it is linked below.
Matrix16 NodeFramePlacement(const ZyNode& node);

class BackgroundVisuals {
 public:
  BackgroundVisuals();
  virtual ~BackgroundVisuals();

  void Add(const ZyVisual& visual);
  void Clear();
  size_t Count() const { return m_visuals.size(); }

  // Lighting, depth test and depth writes off while they draw; on again after.
  void Draw(ZyStateManager& state, VisualRenderer& renderer, const ViewInfo& view);

 private:
  std::vector<std::unique_ptr<ZyVisual>> m_visuals;
};

}  // namespace zy
