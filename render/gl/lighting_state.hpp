// The fixed-function lights: committing a light into one of the eight GL
// light slots (at most once per frame), switching slots off, the global
// ambient colour, the two default lights and how many lights a frame uses.
#pragma once

#include <array>
#include <cstdint>

#include "render/gl/gl_api.hpp"
#include "render/gl/rgba.hpp"

namespace zy {

// What a light commit sends. The scene's lights fill it; the defaults are
// a new light's values (a directional light with no spot and no fall-off
// worth speaking of).
struct LightParams {
  static constexpr uint32_t kNeverCommitted = UINT32_MAX;

  std::array<float, 4> position{-0.57735f, -0.57735f, -0.57735f, 0.0f};
  std::array<float, 4> spotDirection{};
  float spotCutoff = 180.0f;
  float range = 9000000.0f;  // above 0 turns on attenuation
  Rgba diffuse{1, 1, 1, 1};  // also the specular colour
  Rgba ambient{0, 0, 0, 1};
  bool changed = true;
  uint32_t committedFrame = kNeverCommitted;
};

class LightingState {
 public:
  static constexpr int kSlots = 8;

  explicit LightingState(GlApi& gl);
  virtual ~LightingState() = default;

  // False (nothing sent) when the slot is beyond 7 or the light was already
  // committed in `frame`. The caller has loaded the view matrix.
  bool Commit(int slot, LightParams& light, uint32_t frame);
  // The slot's colours become the global ambient and it is disabled.
  void SwitchOff(int slot);

  const Rgba& GlobalAmbient() const { return m_globalAmbient; }
  void ApplyGlobalAmbient();
  // 0 or 1: default light 1 or 2.
  LightParams& DefaultLight(int index) { return m_defaultLights[index == 0 ? 0 : 1]; }
  int MaxLights() const { return m_maxLights; }
  void SetMaxLights(int count) { m_maxLights = count; }

 private:
  GlApi& m_gl;
  Rgba m_globalAmbient{0, 0, 0, 0};
  std::array<LightParams, 2> m_defaultLights;
  int m_maxLights = 8;
};

}  // namespace zy
