// GlApi on the current OpenGL context through libepoxy, which resolves each
// entry point from the core version or the extension that provides it.
#pragma once

#include "render/gl/gl_api.hpp"

namespace zy {

// No data members are declared here, so every instance acts identically: each call goes to
// whichever context is current on the calling thread, and calls made with no current context reach
// GL without one.
class EpoxyGlApi : public GlApi {
 public:
  // The pointer comes from GL and stays owned by it, so callers copy the text rather than free or
  // keep it.
  const char* GetString(GLenum name) override;
  void GetIntegerv(GLenum pname, GLint* data) override;
  void GetFloatv(GLenum pname, GLfloat* data) override;

  // Overrides follow GlApi's grouping, which keeps the declarations and their GlApi counterparts
  // easy to compare when an entry point is added.
  void Enable(GLenum cap) override;
  void Disable(GLenum cap) override;
  void Hint(GLenum target, GLenum mode) override;

  void BlendFunc(GLenum sfactor, GLenum dfactor) override;
  void AlphaFunc(GLenum func, GLfloat ref) override;
  void DepthFunc(GLenum func) override;
  void CullFace(GLenum mode) override;
  void PolygonMode(GLenum face, GLenum mode) override;
  void ShadeModel(GLenum mode) override;
  void LineWidth(GLfloat width) override;
  void ColorMaterial(GLenum face, GLenum mode) override;
  void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;

  void ActiveTexture(GLenum texture) override;
  void TexEnvi(GLenum target, GLenum pname, GLint param) override;
  void TexEnvf(GLenum target, GLenum pname, GLfloat param) override;
  // Binding affects the unit last chosen by ActiveTexture, so textures meant for a second unit
  // need ActiveTexture first.
  void BindTexture(GLenum target, GLuint texture) override;
  void GenTextures(GLsizei n, GLuint* textures) override;
  void DeleteTextures(GLsizei n, const GLuint* textures) override;
  void TexParameteri(GLenum target, GLenum pname, GLint param) override;
  void TexParameterf(GLenum target, GLenum pname, GLfloat param) override;
  void TexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                  GLsizei height, GLint border, GLenum format, GLenum type,
                  const void* pixels) override;
  // Rebuilds every mipmap level from level 0 of the texture bound to target, so it has to follow
  // the TexImage2D that filled level 0.
  void GenerateMipmap(GLenum target) override;

  // Only this override and the ones under buffer objects touch buffer bindings; the array-pointer
  // overrides read whatever binding is current when they are called.
  void BindBuffer(GLenum target, GLuint buffer) override;

  void Materialf(GLenum face, GLenum pname, GLfloat param) override;
  void Materialfv(GLenum face, GLenum pname, const GLfloat* params) override;
  void Lightf(GLenum light, GLenum pname, GLfloat param) override;
  void Lightfv(GLenum light, GLenum pname, const GLfloat* params) override;
  void LightModelfv(GLenum pname, const GLfloat* params) override;
  void Fogi(GLenum pname, GLint param) override;
  void Fogf(GLenum pname, GLfloat param) override;
  void Fogfv(GLenum pname, const GLfloat* params) override;

  // Matrix calls here are fixed-function state; they do not feed shader programs, which take
  // matrices through UniformMatrix4fv.
  void MatrixMode(GLenum mode) override;
  void LoadIdentity() override;
  void LoadMatrixf(const GLfloat* m) override;
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) override;

  void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;
  // Takes a GLdouble to match glClearDepth's own signature.
  void ClearDepth(GLdouble depth) override;
  void Clear(GLbitfield mask) override;
  void ReadBuffer(GLenum mode) override;
  void PixelStorei(GLenum pname, GLint param) override;
  void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  void* pixels) override;

  // Names come back unbound and without storage until BindBuffer and BufferData are called on
  // them.
  void GenBuffers(GLsizei n, GLuint* buffers) override;
  void DeleteBuffers(GLsizei n, const GLuint* buffers) override;
  void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) override;
  void BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) override;

  void EnableClientState(GLenum array) override;
  void DisableClientState(GLenum array) override;
  void ClientActiveTexture(GLenum texture) override;
  void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void NormalPointer(GLenum type, GLsizei stride, const void* pointer) override;
  void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override;
  // Declared here without the extension suffix; the entry point table also probes a
  // draw-range-elements entry under its own name.
  void DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) override;
  void DrawArrays(GLenum mode, GLint first, GLsizei count) override;

  void PushMatrix() override;
  void PopMatrix() override;
  void MultMatrixf(const GLfloat* m) override;
  void DepthMask(GLboolean flag) override;
  void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) override;
  void PolygonOffset(GLfloat factor, GLfloat units) override;
  void Finish() override;
  void DrawBuffer(GLenum mode) override;

  // Framebuffer overrides map to the core framebuffer functions, which libepoxy can resolve from
  // the framebuffer-object extension when the core version lacks them.
  void GenFramebuffers(GLsizei n, GLuint* framebuffers) override;
  void DeleteFramebuffers(GLsizei n, const GLuint* framebuffers) override;
  void BindFramebuffer(GLenum target, GLuint framebuffer) override;
  void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) override;
  // The only framebuffer override that returns a value; the others report problems only through GL
  // errors.
  GLenum CheckFramebufferStatus(GLenum target) override;
  void GenRenderbuffers(GLsizei n, GLuint* renderbuffers) override;
  void DeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) override;
  void BindRenderbuffer(GLenum target, GLuint renderbuffer) override;
  void RenderbufferStorage(GLenum target, GLenum internal_format, GLsizei width, GLsizei height) override;
  void RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum internal_format, GLsizei width, GLsizei height) override;
  void FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum rb_target, GLuint renderbuffer) override;
  void BlitFramebuffer(GLint src_x0, GLint src_y0, GLint src_x1, GLint src_y1, GLint dst_x0, GLint dst_y0, GLint dst_x1, GLint dst_y1, GLbitfield mask, GLenum filter) override;

  // Every shader override maps to an ARB_shader_objects function, so a program object and a shader
  // object can both be released through DeleteObject.
  GLuint CreateProgramObject() override;
  GLuint CreateShaderObject(GLenum type) override;
  // text need not be null-terminated when length is non-negative.
  void ShaderSource(GLuint shader, const char* text, GLint length) override;
  void CompileShader(GLuint shader) override;
  void GetObjectParameteriv(GLuint object, GLenum pname, GLint* params) override;
  void GetInfoLog(GLuint object, GLsizei max_length, GLsizei* length, char* log) override;
  void AttachObject(GLuint program, GLuint shader) override;
  void LinkProgram(GLuint program) override;
  void UseProgramObject(GLuint program) override;
  void DeleteObject(GLuint object) override;
  // Returns a GLint because -1 is the not-found result.
  GLint GetUniformLocation(GLuint program, const char* name) override;
  void Uniform1i(GLint location, GLint v0) override;
  void Uniform1f(GLint location, GLfloat v0) override;
  void Uniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) override;
  void Uniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) override;
  void Uniform4fv(GLint location, GLsizei count, const GLfloat* values) override;
  // transpose chooses between column-major (GL_FALSE) and row-major input.
  void UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                        const GLfloat* values) override;
};


}  // namespace zy
