// Linear fog: its parameters, and switching it on and off only when that
// changes something.
#pragma once

#include "render/gl/gl_api.hpp"
#include "render/gl/rgba.hpp"

namespace zy {

class FogState {
 public:
  explicit FogState(GlApi& gl) : m_gl(gl) {}
  virtual ~FogState() = default;

  // Colour RGB (the stored alpha stays), start and end; density 1.
  void SetParameters(float r, float g, float b, float start, float end);
  void On();
  void Off();
  bool IsOn() const { return m_on; }
  const Rgba& Color() const { return m_color; }
  float Start() const { return m_start; }
  float End() const { return m_end; }

 private:
  GlApi& m_gl;
  bool m_on = false;
  Rgba m_color{0, 0, 0, 0};
  float m_start = 0.0f;
  float m_end = 0.0f;
};

}  // namespace zy
