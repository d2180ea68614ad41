// The OpenGL entry points the engine calls, as one abstract class, so that
// GL state code can run against a recording fake in tests. The real
// implementation forwards to libepoxy (epoxy_gl_api.hpp); RecordingGlApi
// (recording_gl_api.hpp) records. Add an entry point in all three places.
#pragma once

#include <epoxy/gl.h>

namespace zy {

// Every member is pure virtual and there are no data members, so a subclass has to define all of
// them before it can be instantiated, and tests can hand any subclass to code that holds a GlApi
// reference.
class GlApi {
 public:
  // Virtual so that deleting an implementation through a GlApi pointer runs the subclass
  // destructor.
  virtual ~GlApi() = default;

  // Queries
  virtual const char* GetString(GLenum name) = 0;
  // Callers read back what the implementation writes through data, so a fake that leaves it
  // untouched hands the caller whatever value it started with.
  virtual void GetIntegerv(GLenum pname, GLint* data) = 0;
  virtual void GetFloatv(GLenum pname, GLfloat* data) = 0;

  // Switches and hints
  virtual void Enable(GLenum cap) = 0;
  // Kept as a separate entry rather than Enable with a flag, mirroring GL one call for one
  // function.
  virtual void Disable(GLenum cap) = 0;
  virtual void Hint(GLenum target, GLenum mode) = 0;

  // Fragment and polygon state
  virtual void BlendFunc(GLenum sfactor, GLenum dfactor) = 0;
  // Fixed-function alpha testing; with a shader program current the shader decides which fragments
  // survive.
  virtual void AlphaFunc(GLenum func, GLfloat ref) = 0;
  virtual void DepthFunc(GLenum func) = 0;
  virtual void CullFace(GLenum mode) = 0;
  virtual void PolygonMode(GLenum face, GLenum mode) = 0;
  virtual void ShadeModel(GLenum mode) = 0;
  virtual void LineWidth(GLfloat width) = 0;
  virtual void ColorMaterial(GLenum face, GLenum mode) = 0;
  // The current colour: what unlit geometry (the 2D menus) is drawn in.
  virtual void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;

  // Texture units and textures
  virtual void ActiveTexture(GLenum texture) = 0;
  // Integer and float variants are separate entries, so a recording fake can keep the exact type
  // the caller passed.
  virtual void TexEnvi(GLenum target, GLenum pname, GLint param) = 0;
  virtual void TexEnvf(GLenum target, GLenum pname, GLfloat param) = 0;
  virtual void BindTexture(GLenum target, GLuint texture) = 0;
  virtual void GenTextures(GLsizei n, GLuint* textures) = 0;
  virtual void DeleteTextures(GLsizei n, const GLuint* textures) = 0;
  virtual void TexParameteri(GLenum target, GLenum pname, GLint param) = 0;
  virtual void TexParameterf(GLenum target, GLenum pname, GLfloat param) = 0;
  virtual void TexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                          GLsizei height, GLint border, GLenum format, GLenum type,
                          const void* pixels) = 0;
  // Works on the texture bound to target on the active unit.
  virtual void GenerateMipmap(GLenum target) = 0;

  // Buffer objects
  virtual void BindBuffer(GLenum target, GLuint buffer) = 0;

  // Materials, lights and fog
  virtual void Materialf(GLenum face, GLenum pname, GLfloat param) = 0;
  // The vector forms read four floats for colour parameters such as GL_AMBIENT or GL_DIFFUSE.
  virtual void Materialfv(GLenum face, GLenum pname, const GLfloat* params) = 0;
  virtual void Lightf(GLenum light, GLenum pname, GLfloat param) = 0;
  virtual void Lightfv(GLenum light, GLenum pname, const GLfloat* params) = 0;
  virtual void LightModelfv(GLenum pname, const GLfloat* params) = 0;
  virtual void Fogi(GLenum pname, GLint param) = 0;
  virtual void Fogf(GLenum pname, GLfloat param) = 0;
  virtual void Fogfv(GLenum pname, const GLfloat* params) = 0;

  // Matrices and viewport
  virtual void MatrixMode(GLenum mode) = 0;
  // Acts on the stack chosen by the last MatrixMode call, not on a fixed stack.
  virtual void LoadIdentity() = 0;
  virtual void LoadMatrixf(const GLfloat* m) = 0;
  virtual void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;

  // Frame buffer
  virtual void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;
  virtual void ClearDepth(GLdouble depth) = 0;
  // mask is a bitwise OR of the GL buffer bits; bits for buffers the framebuffer lacks have no
  // effect.
  virtual void Clear(GLbitfield mask) = 0;
  virtual void ReadBuffer(GLenum mode) = 0;
  virtual void PixelStorei(GLenum pname, GLint param) = 0;
  virtual void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                          GLenum type, void* pixels) = 0;

  // Buffer objects (vertex and index data)
  virtual void GenBuffers(GLsizei n, GLuint* buffers) = 0;
  virtual void DeleteBuffers(GLsizei n, const GLuint* buffers) = 0;
  // size is a byte count, not an element count.
  virtual void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) = 0;
  virtual void BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) = 0;

  // Client arrays and drawing
  virtual void EnableClientState(GLenum array) = 0;
  virtual void DisableClientState(GLenum array) = 0;
  virtual void ClientActiveTexture(GLenum texture) = 0;
  // The interpretation of pointer depends on the buffer bound at the moment of this call, not at
  // draw time.
  virtual void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void NormalPointer(GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) = 0;
  virtual void DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) = 0;
  // Draws count consecutive vertices from the enabled arrays, starting at index first.
  virtual void DrawArrays(GLenum mode, GLint first, GLsizei count) = 0;

  // Matrix stack and write masks
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void MultMatrixf(const GLfloat* m) = 0;
  // Write masks also limit Clear: with the depth mask off, clearing the depth buffer leaves it
  // unchanged.
  virtual void DepthMask(GLboolean flag) = 0;
  virtual void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) = 0;
  virtual void PolygonOffset(GLfloat factor, GLfloat units) = 0;
  virtual void Finish() = 0;
  virtual void DrawBuffer(GLenum mode) = 0;

  // Framebuffer and render buffer objects
  virtual void GenFramebuffers(GLsizei n, GLuint* framebuffers) = 0;
  virtual void DeleteFramebuffers(GLsizei n, const GLuint* framebuffers) = 0;
  virtual void BindFramebuffer(GLenum target, GLuint framebuffer) = 0;
  virtual void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) = 0;
  // Returns the status instead of void so callers can reject an incomplete framebuffer before
  // drawing.
  virtual GLenum CheckFramebufferStatus(GLenum target) = 0;
  virtual void GenRenderbuffers(GLsizei n, GLuint* renderbuffers) = 0;
  virtual void DeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) = 0;
  virtual void BindRenderbuffer(GLenum target, GLuint renderbuffer) = 0;
  virtual void RenderbufferStorage(GLenum target, GLenum internal_format, GLsizei width, GLsizei height) = 0;
  virtual void RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum internal_format, GLsizei width, GLsizei height) = 0;
  virtual void FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum rb_target, GLuint renderbuffer) = 0;
  virtual void BlitFramebuffer(GLint src_x0, GLint src_y0, GLint src_x1, GLint src_y1, GLint dst_x0, GLint dst_y0, GLint dst_x1, GLint dst_y1, GLbitfield mask, GLenum filter) = 0;

  // Shader objects (GL_ARB_shader_objects): programs and shader objects
  // share one name space. Only called when the device reports shaders.
  virtual GLuint CreateProgramObject() = 0;
  // type is GL_VERTEX_SHADER_ARB or GL_FRAGMENT_SHADER_ARB.
  virtual GLuint CreateShaderObject(GLenum type) = 0;
  // One string of `length` bytes.
  virtual void ShaderSource(GLuint shader, const char* text, GLint length) = 0;
  virtual void CompileShader(GLuint shader) = 0;
  virtual void GetObjectParameteriv(GLuint object, GLenum pname, GLint* params) = 0;
  // length may be null when the caller only wants the text.
  virtual void GetInfoLog(GLuint object, GLsizei max_length, GLsizei* length, char* log) = 0;
  virtual void AttachObject(GLuint program, GLuint shader) = 0;
  virtual void LinkProgram(GLuint program) = 0;
  virtual void UseProgramObject(GLuint program) = 0;
  virtual void DeleteObject(GLuint object) = 0;
  // Only valid after a successful LinkProgram on program.
  virtual GLint GetUniformLocation(GLuint program, const char* name) = 0;
  virtual void Uniform1i(GLint location, GLint v0) = 0;
  virtual void Uniform1f(GLint location, GLfloat v0) = 0;
  virtual void Uniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) = 0;
  virtual void Uniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) = 0;
  virtual void Uniform4fv(GLint location, GLsizei count, const GLfloat* values) = 0;
  virtual void UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                const GLfloat* values) = 0;
};


}  // namespace zy
