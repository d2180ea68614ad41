// Light commit. The average position divides by the number of lights
// walked only when there is at least one.
#include "render/frame/light_commit.hpp"

#include <algorithm>

#include "render/gl/state_manager.hpp"
#include "scene/records/light.hpp"

namespace zy {

LightParams LightParamsOf(const ZyLight& light) {
  LightParams params;
  params.position = light.position;
  params.spotDirection = light.spotDirection;
  params.spotCutoff = light.spotCutoff;
  params.range = light.range;
  const ZyMaterialColor& color = light.material.EffectiveColor();
  params.diffuse = color.diffuse;
  params.ambient = color.emission;
  return params;
}

void FrameLights::Add(const ZyLight& light) {
  if (light.enabled) Add(LightParamsOf(light), light.kind);
}

void FrameLights::Add(const LightParams& params, int kind) { m_lights.push_back({params, kind}); }

std::optional<Point3> FrameLights::Commit(ZyStateManager& state, const Matrix16& view) {
  GlApi& gl = state.Gl();
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadMatrixf(view.data());
  // The state manager's limit is clamped to 0..kSlots, so a larger value never addresses a slot
  // past the last and a negative one commits nothing.
  const int limit = std::clamp(state.Lighting().MaxLights(), 0, LightingState::kSlots);
  int committed = 0;
  int walked = 0;
  Point3 sum;
  // Two passes put kind 0 lights in the lowest slots, and lights of any other kind are never
  // committed. Once the limit is reached, the break ends each remaining pass at once.
  for (int kind = 0; kind <= 1; ++kind) {
    for (FrameLight& light : m_lights) {
      if (light.kind != kind) continue;
      if (committed >= limit) break;
      // Walked counts every light tried, including one whose CommitLight fails, so that light's
      // position still enters the average while the next light gets its slot.
      ++walked;
      sum.x += light.params.position[0];
      sum.y += light.params.position[1];
      sum.z += light.params.position[2];
      if (state.CommitLight(committed, light.params)) ++committed;
    }
  }
  m_committed = committed;
  // Slots from the committed count up to kSlots are switched off, so every slot this commit did
  // not fill is off, including those past the limit.
  for (int slot = committed; slot < LightingState::kSlots; ++slot) state.Lighting().SwitchOff(slot);
  if (walked == 0) return std::nullopt;
  return Point3{sum.x / float(walked), sum.y / float(walked), sum.z / float(walked)};
}

}  // namespace zy
