// The lights of this frame: world objects and entities add theirs while the
// scene is queued; the light commit then fills the eight GL light slots,
// lights of kind 0 first, then those of kind 1, up to the state manager's
// max lights, and switches the remaining slots off.
#pragma once

#include <optional>
#include <vector>

#include "render/gl/lighting_state.hpp"
#include "render/gl/matrix16.hpp"

namespace zy {

class ZyLight;
class ZyStateManager;

struct FrameLight {
  LightParams params;
  int kind = 1;
};

// What a light commit sends for a scene light: its placement, and the
// effective diffuse (diffuse and specular) and emission (ambient) colours.
LightParams LightParamsOf(const ZyLight& light);

class FrameLights {
 public:
  virtual ~FrameLights() = default;

  // Disabled lights are not added.
  void Add(const ZyLight& light);
  void Add(const LightParams& params, int kind);
  void Clear() { m_lights.clear(); }
  size_t Count() const { return m_lights.size(); }
  // The slots the last commit filled.
  int Committed() const { return m_committed; }

  // Loads the view matrix, commits and switches off. The average position
  // of the lights walked, or nullopt when there were none.
  std::optional<Point3> Commit(ZyStateManager& state, const Matrix16& view);

 private:
  std::vector<FrameLight> m_lights;
  int m_committed = 0;
};

}  // namespace zy
