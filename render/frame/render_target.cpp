// Building and deleting a render target's GL objects.
#include "render/frame/render_target.hpp"

#include "platform/log.hpp"
#include "render/gl/render_device.hpp"
#include "render/texture/texture_db.hpp"

namespace zy {
namespace {

constexpr GLenum kDepthFormat = GL_DEPTH_COMPONENT24;  // the device asks for 24 depth bits

// The new framebuffer is left bound, and the attach calls that follow act on whichever framebuffer
// was bound last.
GLuint NewFramebuffer(GlApi& gl) {
  GLuint name = 0;
  gl.GenFramebuffers(1, &name);
  gl.BindFramebuffer(GL_FRAMEBUFFER, name);
  return name;
}

GLuint NewRenderbuffer(GlApi& gl, int samples, GLenum format, GLsizei w, GLsizei h) {
  GLuint name = 0;
  gl.GenRenderbuffers(1, &name);
  gl.BindRenderbuffer(GL_RENDERBUFFER, name);
  // Any positive sample count gives multisampled storage, and 0 or less gives ordinary storage.
  if (samples > 0) {
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  } else {
    gl.RenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  }
  return name;
}

bool MakeColorObjects(RenderTarget& t, GlApi& gl, ZyTextureDB& textures, GLsizei w, GLsizei h) {
  t.framebuffer = NewFramebuffer(gl);
  // Any texture already registered under this name is deleted first, so a target made again under
  // the same name replaces it.
  textures.DeleteTexture(t.name);
  t.texture = textures.CreateRenderTexture(t.name, w, h, t.filter);
  // On failure the framebuffer just made is left for GenRenderTarget to delete.
  if (t.texture == 0) {
    LogLine(u"GenRenderTarget failed...");
    return false;
  }
  if (t.samples > 0) {
    t.colorRenderbuffer = NewRenderbuffer(gl, t.samples, GL_RGBA, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               t.colorRenderbuffer);
  }
  if (t.depthBuffer) {
    t.depthRenderbuffer = NewRenderbuffer(gl, t.samples, kDepthFormat, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                               t.depthRenderbuffer);
  }
  // With samples, the resolve framebuffer is created and bound here, so the texture below is
  // attached to it while the multisample renderbuffer stays colour 0 of the main one. Without
  // samples, the texture goes on the main framebuffer.
  if (t.samples > 0) t.resolveFramebuffer = NewFramebuffer(gl);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  // The main framebuffer is bound again so that the completeness check tests it.
  gl.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  return true;
}

bool MakeDepthObjects(RenderTarget& t, GlApi& gl, ZyTextureDB& textures, GLsizei w, GLsizei h) {
  textures.DeleteTexture(t.name);
  t.texture = textures.CreateDepthTexture(t.name, w, h, t.filter);
  if (t.texture == 0) {
    LogLine(u"GenRenderTarget failed...");
    return false;
  }
  t.framebuffer = NewFramebuffer(gl);
  // A depth-only target has no colour buffer, so the draw and read buffers are set to none on the
  // newly bound framebuffer.
  gl.DrawBuffer(GL_NONE);
  gl.ReadBuffer(GL_NONE);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.texture, 0);
  return true;
}

bool CheckComplete(RenderTarget& t, GlApi& gl, RenderDevice& device) {
  // This checks the currently bound framebuffer, which both makers leave as the target's main one.
  t.status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (t.status != GL_FRAMEBUFFER_COMPLETE) {
    LogLinePair(u"FBO failed to initialize... :", t.name);
    device.ClearFramebufferObjects();
    return false;
  }
  LogLinePair(u"FBO initialized :", t.name);
  // Only colour targets with a depth buffer are cleared after a successful build.
  if (t.kind == kColorTarget && t.depthBuffer) gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

// The name is zeroed, so a second delete of the same field does nothing.
void DeleteFramebuffer(GlApi& gl, GLuint& name) {
  if (name != 0) gl.DeleteFramebuffers(1, &name);
  name = 0;
}

void DeleteRenderbuffer(GlApi& gl, GLuint& name) {
  if (name != 0) gl.DeleteRenderbuffers(1, &name);
  name = 0;
}

}  // namespace

// The window's framebuffer is bound again afterwards, so that the rest of
// the tick does not draw into the new target by accident.
bool GenRenderTarget(RenderTarget& target, GlApi& gl, ZyTextureDB& textures, RenderDevice& device) {
  // Kinds other than colour and depth make nothing and report success.
  if (target.kind != kColorTarget && target.kind != kDepthTarget) return true;
  const GLsizei w = GLsizei(target.width), h = GLsizei(target.height);
  const bool made = target.kind == kColorTarget ? MakeColorObjects(target, gl, textures, w, h)
                                                : MakeDepthObjects(target, gl, textures, w, h);
  const bool ok = made && CheckComplete(target, gl, device);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // On any failure, every object made so far is deleted.
  if (!ok) DeleteRenderTargetObjects(target, gl, textures);
  return ok;
}

void DeleteRenderTargetObjects(RenderTarget& target, GlApi& gl, ZyTextureDB& textures) {
  DeleteFramebuffer(gl, target.framebuffer);
  DeleteFramebuffer(gl, target.resolveFramebuffer);
  DeleteRenderbuffer(gl, target.colorRenderbuffer);
  DeleteRenderbuffer(gl, target.depthRenderbuffer);
  // The texture is deleted only while the database still maps the name to this target's texture,
  // so one registered under the same name since then is kept.
  if (target.texture != 0 && textures.FindByName(target.name) == target.texture) {
    textures.DeleteTexture(target.name);
  }
  target.texture = 0;
}

}  // namespace zy
