// A GlApi that does nothing and records nothing: the benchmarks measure
// the engine's own work around the GL calls, not a driver's or a recorder's.
#pragma once

#include "render/gl/gl_api.hpp"

namespace zy {

// Every query answers with 0, null or -1, and every state, draw and matrix call returns at once.
// The engine code around these calls still runs its whole path, while the GL side costs only a
// virtual call.
class NoopGlApi : public GlApi {
 public:
  // Returns null for every name, so code that reads version or extension strings through this API
  // gets no string at all.
  const char* GetString(GLenum) override { return nullptr; }
  // Writes 0 into the first element only, whatever the query, so limits and counts read as zero. A
  // query that fills several values leaves the rest as the caller set them.
  void GetIntegerv(GLenum, GLint* data) override { *data = 0; }
  void GetFloatv(GLenum, GLfloat* data) override { *data = 0; }
  void Enable(GLenum) override {}
  void Disable(GLenum) override {}
  void Hint(GLenum, GLenum) override {}
  void BlendFunc(GLenum, GLenum) override {}
  void AlphaFunc(GLenum, GLfloat) override {}
  void DepthFunc(GLenum) override {}
  void CullFace(GLenum) override {}
  void PolygonMode(GLenum, GLenum) override {}
  void ShadeModel(GLenum) override {}
  void LineWidth(GLfloat) override {}
  void ColorMaterial(GLenum, GLenum) override {}
  void Color4f(GLfloat, GLfloat, GLfloat, GLfloat) override {}
  void ActiveTexture(GLenum) override {}
  void TexEnvi(GLenum, GLenum, GLint) override {}
  void TexEnvf(GLenum, GLenum, GLfloat) override {}
  void BindTexture(GLenum, GLuint) override {}
  // Names are written but never reserved, so repeated calls hand out the same name 0, and the
  // matching delete does nothing.
  void GenTextures(GLsizei n, GLuint* names) override { Zero(n, names); }
  void DeleteTextures(GLsizei, const GLuint*) override {}
  void TexParameteri(GLenum, GLenum, GLint) override {}
  void TexParameterf(GLenum, GLenum, GLfloat) override {}
  void TexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                  const void*) override {}
  void GenerateMipmap(GLenum) override {}
  void BindBuffer(GLenum, GLuint) override {}
  void Materialf(GLenum, GLenum, GLfloat) override {}
  void Materialfv(GLenum, GLenum, const GLfloat*) override {}
  void Lightf(GLenum, GLenum, GLfloat) override {}
  void Lightfv(GLenum, GLenum, const GLfloat*) override {}
  void LightModelfv(GLenum, const GLfloat*) override {}
  void Fogi(GLenum, GLint) override {}
  void Fogf(GLenum, GLfloat) override {}
  void Fogfv(GLenum, const GLfloat*) override {}
  void MatrixMode(GLenum) override {}
  void LoadIdentity() override {}
  void LoadMatrixf(const GLfloat*) override {}
  void Viewport(GLint, GLint, GLsizei, GLsizei) override {}
  void ClearColor(GLfloat, GLfloat, GLfloat, GLfloat) override {}
  void ClearDepth(GLdouble) override {}
  void Clear(GLbitfield) override {}
  void ReadBuffer(GLenum) override {}
  void PixelStorei(GLenum, GLint) override {}
  void ReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) override {}
  void GenBuffers(GLsizei n, GLuint* names) override { Zero(n, names); }
  void DeleteBuffers(GLsizei, const GLuint*) override {}
  void BufferData(GLenum, GLsizeiptr, const void*, GLenum) override {}
  void BufferSubData(GLenum, GLintptr, GLsizeiptr, const void*) override {}
  void EnableClientState(GLenum) override {}
  void DisableClientState(GLenum) override {}
  void ClientActiveTexture(GLenum) override {}
  void VertexPointer(GLint, GLenum, GLsizei, const void*) override {}
  void NormalPointer(GLenum, GLsizei, const void*) override {}
  void ColorPointer(GLint, GLenum, GLsizei, const void*) override {}
  void TexCoordPointer(GLint, GLenum, GLsizei, const void*) override {}
  // Neither the index count nor the pointer is read, so a timed draw includes no work per index.
  void DrawElements(GLenum, GLsizei, GLenum, const void*) override {}
  void DrawRangeElements(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*) override {}
  void DrawArrays(GLenum, GLint, GLsizei) override {}
  void PushMatrix() override {}
  void PopMatrix() override {}
  void MultMatrixf(const GLfloat*) override {}
  void DepthMask(GLboolean) override {}
  void ColorMask(GLboolean, GLboolean, GLboolean, GLboolean) override {}
  void PolygonOffset(GLfloat, GLfloat) override {}
  void Finish() override {}
  void DrawBuffer(GLenum) override {}
  void GenFramebuffers(GLsizei n, GLuint* names) override { Zero(n, names); }
  void DeleteFramebuffers(GLsizei, const GLuint*) override {}
  void BindFramebuffer(GLenum, GLuint) override {}
  void FramebufferTexture2D(GLenum, GLenum, GLenum, GLuint, GLint) override {}
  // Returns a value-initialized GLenum, 0, for any target.
  GLenum CheckFramebufferStatus(GLenum) override { return {}; }
  void GenRenderbuffers(GLsizei n, GLuint* names) override { Zero(n, names); }
  void DeleteRenderbuffers(GLsizei, const GLuint*) override {}
  void BindRenderbuffer(GLenum, GLuint) override {}
  void RenderbufferStorage(GLenum, GLenum, GLsizei, GLsizei) override {}
  void RenderbufferStorageMultisample(GLenum, GLsizei, GLenum, GLsizei, GLsizei) override {}
  void FramebufferRenderbuffer(GLenum, GLenum, GLenum, GLuint) override {}
  void BlitFramebuffer(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                       GLenum) override {}

  // Program and shader objects are always 0, and compiling, linking and use do nothing with them.
  GLuint CreateProgramObject() override { return 0; }
  GLuint CreateShaderObject(GLenum) override { return 0; }
  void ShaderSource(GLuint, const char*, GLint) override {}
  void CompileShader(GLuint) override {}
  // Reports 0 for any parameter, so a compile or link status check reads zero.
  void GetObjectParameteriv(GLuint, GLenum, GLint* params) override { *params = 0; }
  // Only the length is reported, as 0, and only when a length pointer is given. The log buffer is
  // never written, so it keeps whatever the caller put there.
  void GetInfoLog(GLuint, GLsizei, GLsizei* length, char*) override {
    if (length) *length = 0;
  }
  void AttachObject(GLuint, GLuint) override {}
  void LinkProgram(GLuint) override {}
  void UseProgramObject(GLuint) override {}
  void DeleteObject(GLuint) override {}
  // -1 is the GL value for a uniform that was not found, and the Uniform calls below accept it and
  // do nothing.
  GLint GetUniformLocation(GLuint, const char*) override { return -1; }
  void Uniform1i(GLint, GLint) override {}
  void Uniform1f(GLint, GLfloat) override {}
  void Uniform3f(GLint, GLfloat, GLfloat, GLfloat) override {}
  void Uniform4f(GLint, GLfloat, GLfloat, GLfloat, GLfloat) override {}
  void Uniform4fv(GLint, GLsizei, const GLfloat*) override {}
  void UniformMatrix4fv(GLint, GLsizei, GLboolean, const GLfloat*) override {}

 private:
  // Nothing is ever generated: every name reads as 0.
  static void Zero(GLsizei n, GLuint* names) {
    // Writes n zeros. When n is zero or negative the loop does not run and names is not touched.
    for (GLsizei i = 0; i < n; ++i) names[i] = 0;
  }
};

}  // namespace zy
