// The fixed-function material: commits a mesh's material colours through a
// cache of the colours last sent, and the material lock that scripts use to
// draw everything with one material.
#pragma once

#include "render/gl/frame_stats.hpp"
#include "render/gl/gl_api.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "render/gl/rgba.hpp"

namespace zy {

// What a material commit sends; the defaults are a new material's colours.
struct MaterialColors {
  Rgba ambient{1, 1, 1, 1};
  Rgba diffuse{1, 1, 1, 1};
  Rgba specular{0, 0, 0, 0};
  Rgba emission{0, 0, 0, 0};
  int blendMode = kBlendNone;
  float alphaReference = 1.0f;
  float shininess = 0.0f;
};

class MaterialState {
 public:
  MaterialState(GlApi& gl, FrameStats& stats, GlStateCache& cache);
  virtual ~MaterialState() = default;

  // Blend mode and alpha reference always apply; while locked nothing else.
  void Commit(const MaterialColors& material);
  // Commits the material (even over an earlier lock), then locks.
  void Lock(const MaterialColors& material);
  void Unlock() { m_locked = false; }
  bool Locked() const { return m_locked; }
  // The 2D pass draws with its own shininess.
  void ForgetShininess() { m_shininess = 0.0f; }

 private:
  bool Tracked(GLenum colour) const;
  void Send(GLenum colour, const Rgba& value, Rgba& cached);

  GlApi& m_gl;
  FrameStats& m_stats;
  GlStateCache& m_cache;
  bool m_locked = false;
  float m_shininess = 0.0f;
  // GL's own initial material, so the first commit sends what differs.
  Rgba m_emission{0, 0, 0, 1};
  Rgba m_specular{0, 0, 0, 1};
  Rgba m_ambient{0.2f, 0.2f, 0.2f, 1};
  Rgba m_diffuse{0.8f, 0.8f, 0.8f, 1};
};

}  // namespace zy
