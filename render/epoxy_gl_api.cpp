// Each entry point forwards to the libepoxy function of the same name.
#include "render/epoxy_gl_api.hpp"

namespace zy {

// glGetString hands back unsigned bytes owned by the context; the cast changes only the pointer
// type, so a null result stays null, and the text must not be freed or kept past the context.
const char* EpoxyGlApi::GetString(GLenum name) {
  return reinterpret_cast<const char*>(glGetString(name));
}
// Each query writes as many values as pname yields (four for GL_VIEWPORT), so data must have room
// for them; no wrapper here calls glGetError, so any GL error stays queued for whoever reads it.
void EpoxyGlApi::GetIntegerv(GLenum pname, GLint* data) { glGetIntegerv(pname, data); }
void EpoxyGlApi::GetFloatv(GLenum pname, GLfloat* data) { glGetFloatv(pname, data); }

void EpoxyGlApi::Enable(GLenum cap) { glEnable(cap); }
void EpoxyGlApi::Disable(GLenum cap) { glDisable(cap); }
void EpoxyGlApi::Hint(GLenum target, GLenum mode) { glHint(target, mode); }

void EpoxyGlApi::BlendFunc(GLenum sfactor, GLenum dfactor) { glBlendFunc(sfactor, dfactor); }
// AlphaFunc, ShadeModel, ColorMaterial, TexEnv and the material, light, fog and matrix calls below
// are fixed-function entry points, so they only work on a context that still has that pipeline.
void EpoxyGlApi::AlphaFunc(GLenum func, GLfloat ref) { glAlphaFunc(func, ref); }
void EpoxyGlApi::DepthFunc(GLenum func) { glDepthFunc(func); }
void EpoxyGlApi::CullFace(GLenum mode) { glCullFace(mode); }
void EpoxyGlApi::PolygonMode(GLenum face, GLenum mode) { glPolygonMode(face, mode); }
void EpoxyGlApi::ShadeModel(GLenum mode) { glShadeModel(mode); }
void EpoxyGlApi::LineWidth(GLfloat width) { glLineWidth(width); }
void EpoxyGlApi::ColorMaterial(GLenum face, GLenum mode) { glColorMaterial(face, mode); }

// ActiveTexture takes GL_TEXTURE0 plus the unit, not the unit number; TexEnv and BindTexture then
// act on that unit.
void EpoxyGlApi::ActiveTexture(GLenum texture) { glActiveTexture(texture); }
void EpoxyGlApi::TexEnvi(GLenum target, GLenum pname, GLint param) {
  glTexEnvi(target, pname, param);
}
void EpoxyGlApi::TexEnvf(GLenum target, GLenum pname, GLfloat param) {
  glTexEnvf(target, pname, param);
}
void EpoxyGlApi::BindTexture(GLenum target, GLuint texture) { glBindTexture(target, texture); }
void EpoxyGlApi::GenTextures(GLsizei n, GLuint* textures) { glGenTextures(n, textures); }
// glDeleteTextures ignores name 0 and names that are not textures.
void EpoxyGlApi::DeleteTextures(GLsizei n, const GLuint* textures) {
  glDeleteTextures(n, textures);
}
void EpoxyGlApi::TexParameteri(GLenum target, GLenum pname, GLint param) {
  glTexParameteri(target, pname, param);
}
void EpoxyGlApi::TexParameterf(GLenum target, GLenum pname, GLfloat param) {
  glTexParameterf(target, pname, param);
}
// With no unpack buffer bound, a null pixels pointer only allocates the level; otherwise pixels is
// read under the current GL_UNPACK settings.
void EpoxyGlApi::TexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                            GLsizei height, GLint border, GLenum format, GLenum type,
                            const void* pixels) {
  glTexImage2D(target, level, internal_format, width, height, border, format, type, pixels);
}
// libepoxy resolves the core entry point or the framebuffer-object extension's.
void EpoxyGlApi::GenerateMipmap(GLenum target) { glGenerateMipmap(target); }

// Binding buffer 0 makes later array pointers client addresses again.
void EpoxyGlApi::BindBuffer(GLenum target, GLuint buffer) { glBindBuffer(target, buffer); }

void EpoxyGlApi::Materialf(GLenum face, GLenum pname, GLfloat param) {
  glMaterialf(face, pname, param);
}
void EpoxyGlApi::Materialfv(GLenum face, GLenum pname, const GLfloat* params) {
  glMaterialfv(face, pname, params);
}
void EpoxyGlApi::Lightf(GLenum light, GLenum pname, GLfloat param) {
  glLightf(light, pname, param);
}
void EpoxyGlApi::Lightfv(GLenum light, GLenum pname, const GLfloat* params) {
  glLightfv(light, pname, params);
}
void EpoxyGlApi::LightModelfv(GLenum pname, const GLfloat* params) {
  glLightModelfv(pname, params);
}
void EpoxyGlApi::Fogi(GLenum pname, GLint param) { glFogi(pname, param); }
void EpoxyGlApi::Fogf(GLenum pname, GLfloat param) { glFogf(pname, param); }
void EpoxyGlApi::Fogfv(GLenum pname, const GLfloat* params) { glFogfv(pname, params); }

void EpoxyGlApi::MatrixMode(GLenum mode) { glMatrixMode(mode); }
void EpoxyGlApi::LoadIdentity() { glLoadIdentity(); }
// m must point to 16 floats in column-major order; they replace the top of the stack that
// MatrixMode selected.
void EpoxyGlApi::LoadMatrixf(const GLfloat* m) { glLoadMatrixf(m); }
void EpoxyGlApi::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  glViewport(x, y, width, height);
}

void EpoxyGlApi::ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  glClearColor(r, g, b, a);
}
// GL clamps the depth to the range 0 to 1.
void EpoxyGlApi::ClearDepth(GLdouble depth) { glClearDepth(depth); }
void EpoxyGlApi::Clear(GLbitfield mask) { glClear(mask); }
void EpoxyGlApi::ReadBuffer(GLenum mode) { glReadBuffer(mode); }
void EpoxyGlApi::PixelStorei(GLenum pname, GLint param) { glPixelStorei(pname, param); }
// The pixels come from the buffer ReadBuffer chose and are written under the GL_PACK settings set
// through PixelStorei.
void EpoxyGlApi::ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, void* pixels) {
  glReadPixels(x, y, width, height, format, type, pixels);
}

}  // namespace zy
