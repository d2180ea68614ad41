// Test fixture of the texture tests: a recording GL behind a state cache
// with four texture units, and helpers that read back what was set.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "render/gl/frame_stats.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "render/gl/recording_gl_api.hpp"
#include "render/gl/render_caps.hpp"

namespace zy::testing {

inline RenderCaps TextureCaps() {
  RenderCaps caps;
  caps.multitexture = true;
  caps.textureUnits = 4;
  caps.textureCompression = true;
  caps.anisotropyLevel = 8.0f;
  caps.maxTextureSize = 4096;
  return caps;
}

struct TextureGl {
  explicit TextureGl(RenderCaps with = TextureCaps()) : caps(with) {}

  // The last value a TexParameteri/f call set for `pname`.
  std::optional<double> Param(GLenum pname) const {
    std::optional<double> value;
    for (const GlCall& call : gl.calls) {
      if ((call.name == "TexParameteri" || call.name == "TexParameterf") && call.args[1] == pname) {
        value = call.args[2];
      }
    }
    return value;
  }
  // Position of the first call of that name, or -1.
  int IndexOf(std::string_view name) const {
    for (size_t i = 0; i < gl.calls.size(); ++i) {
      if (gl.calls[i].name == name) return int(i);
    }
    return -1;
  }
  // Position of the first TexParameter call for `pname`, or -1.
  int IndexOfParam(GLenum pname) const {
    for (size_t i = 0; i < gl.calls.size(); ++i) {
      const GlCall& call = gl.calls[i];
      if (call.name.starts_with("TexParameter") && call.args[1] == pname) return int(i);
    }
    return -1;
  }
  // Binds made with the texture name `texture` (any unit).
  size_t BindsOf(GLuint texture) const {
    size_t count = 0;
    for (const GlCall& call : gl.Named("BindTexture")) count += call.args[1] == texture;
    return count;
  }

  RecordingGlApi gl;
  FrameStats stats;
  RenderCaps caps;
  GlStateCache cache{gl, stats, caps};
};

}  // namespace zy::testing
