// A render target: a framebuffer object the custom pipeline draws into, with
// its texture filed in the texture database under the target's name so that
// materials and screen quads can show it. Colour targets may be multisampled
// (drawn into render buffers, resolved into the texture when released) and
// have a depth render buffer; depth (shadow) targets draw into a depth
// texture and carry the shadow camera's parameters.
#pragma once

#include <string>

#include "render/gl/gl_api.hpp"

namespace zy {

class RenderDevice;
class ZyTextureDB;

enum RenderTargetKind { kColorTarget = 0, kDepthTarget = 1 };

struct ShadowParameters {
  int value = 0;             // the target's shadow pass state while its view is drawn
  float fieldOfView = 0.0f;  // radians
  float range = 0.0f;
  float nearPlane = 0.0f;
  float farPlane = 0.0f;
  float offsetFactor = 2.0f;
  float offsetUnits = 4.0f;
  float offset = 0.0f;
};

struct RenderTarget {
  std::u16string name;
  int kind = kColorTarget;  // any other kind: a placeholder without GL objects
  bool depthBuffer = false;
  float scale = 1.0f;
  GLint filter = GL_NEAREST;
  int samples = 0;
  float width = 0.0f;
  float height = 0.0f;
  GLuint framebuffer = 0;
  GLuint resolveFramebuffer = 0;
  GLuint colorRenderbuffer = 0;
  GLuint depthRenderbuffer = 0;
  GLuint texture = 0;
  GLenum status = 0;
  ShadowParameters shadow;

  bool Multisampled() const { return kind == kColorTarget && samples > 0; }
};

// Creates the GL objects ("GenRenderTarget") and leaves the window's
// framebuffer bound. On failure it logs, deletes what it made and returns
// false; a failed completeness check also clears the device's
// framebuffer-object capability.
bool GenRenderTarget(RenderTarget& target, GlApi& gl, ZyTextureDB& textures, RenderDevice& device);

// Deletes the framebuffers, render buffers and the texture.
void DeleteRenderTargetObjects(RenderTarget& target, GlApi& gl, ZyTextureDB& textures);

}  // namespace zy
