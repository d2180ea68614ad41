// A GlApi that draws nothing: it records every state-changing call with its
// arguments (pointed-to values included) and answers queries from tables
// the test fills. Also the device of an engine that runs without a window.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "render/gl/gl_api.hpp"

namespace zy {

// One recorded call: the entry point without its "gl" prefix, then the
// arguments in order, enums and integers included, as numbers.
struct GlCall {
  std::string name;
  std::vector<double> args;
  bool operator==(const GlCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const GlCall& call);

class RecordingGlApi : public GlApi {
 public:
  // Answers of the queries; anything absent reads as null or 0.
  std::map<GLenum, std::string> strings;
  std::map<GLenum, GLint> integers;
  std::map<GLenum, GLfloat> floats;
  // The colour ReadPixels fills every pixel with (RGBA bytes; RGB reads
  // take the first three).
  std::array<uint8_t, 4> readColor{0, 0, 0, 255};

  std::vector<GlCall> calls;
  std::vector<std::vector<uint8_t>> uploads;  // one per TexImage2D with pixels
  std::set<GLuint> liveTextures;               // generated and not deleted
  std::set<GLuint> liveBuffers;                // the same for buffer objects,
  std::set<GLuint> liveFramebuffers;           // framebuffers
  std::set<GLuint> liveRenderbuffers;          // and render buffers
  // The bytes of each buffer object as BufferData and BufferSubData left
  // them, by name; the buffer bound per target decides which one is written.
  std::map<GLuint, std::vector<uint8_t>> bufferContents;
  std::map<GLenum, GLuint> boundBuffers;
  // What CheckFramebufferStatus answers.
  GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
  // Shader objects. Creation answers 0 for the kinds in `refusedObjects`
  // (0 stands for the program); shader kinds in `failingCompiles` fail to
  // compile; `failLink` fails every link. `infoLogs` by kind (0: the
  // program's link log). Uniform locations by name; absent names are -1.
  std::set<GLenum> refusedObjects;
  std::set<GLenum> failingCompiles;
  bool failLink = false;
  std::map<GLenum, std::string> infoLogs;
  std::map<std::string, GLint> uniformLocations;
  std::map<GLuint, GLenum> liveObjects;       // name -> kind (0: program)
  std::map<GLuint, std::string> shaderSources;
  GLuint usedProgram = 0;                     // the last UseProgramObject
  size_t Count(std::string_view name) const;
  std::vector<GlCall> Named(std::string_view name) const;

  const char* GetString(GLenum name) override;
  void GetIntegerv(GLenum pname, GLint* data) override;
  void GetFloatv(GLenum pname, GLfloat* data) override;

  void Enable(GLenum cap) override { Record("Enable", {double(cap)}); }
  void Disable(GLenum cap) override { Record("Disable", {double(cap)}); }
  void Hint(GLenum target, GLenum mode) override { Record("Hint", {double(target), double(mode)}); }

  void BlendFunc(GLenum s, GLenum d) override { Record("BlendFunc", {double(s), double(d)}); }
  void AlphaFunc(GLenum func, GLfloat ref) override { Record("AlphaFunc", {double(func), ref}); }
  void DepthFunc(GLenum func) override { Record("DepthFunc", {double(func)}); }
  void CullFace(GLenum mode) override { Record("CullFace", {double(mode)}); }
  void PolygonMode(GLenum face, GLenum mode) override {
    Record("PolygonMode", {double(face), double(mode)});
  }
  void ShadeModel(GLenum mode) override { Record("ShadeModel", {double(mode)}); }
  void LineWidth(GLfloat width) override { Record("LineWidth", {width}); }
  void ColorMaterial(GLenum face, GLenum mode) override {
    Record("ColorMaterial", {double(face), double(mode)});
  }
  void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override {
    Record("Color4f", {r, g, b, a});
  }

  void ActiveTexture(GLenum texture) override { Record("ActiveTexture", {double(texture)}); }
  void TexEnvi(GLenum target, GLenum pname, GLint param) override {
    Record("TexEnvi", {double(target), double(pname), double(param)});
  }
  void TexEnvf(GLenum target, GLenum pname, GLfloat param) override {
    Record("TexEnvf", {double(target), double(pname), param});
  }
  void BindTexture(GLenum target, GLuint texture) override {
    Record("BindTexture", {double(target), double(texture)});
  }
  // Names are handed out lowest free first, so a deleted name comes back
  // as a driver would reuse it.
  void GenTextures(GLsizei n, GLuint* textures) override;
  void DeleteTextures(GLsizei n, const GLuint* textures) override;
  void TexParameteri(GLenum target, GLenum pname, GLint param) override {
    Record("TexParameteri", {double(target), double(pname), double(param)});
  }
  void TexParameterf(GLenum target, GLenum pname, GLfloat param) override {
    Record("TexParameterf", {double(target), double(pname), param});
  }
  // Records the arguments (the last one: 1 when pixels were given) and keeps
  // a tightly packed copy of the RGB or RGBA bytes in `uploads`, read with
  // the unpack alignment last set, as a driver reads them.
  void TexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                  GLsizei height, GLint border, GLenum format, GLenum type,
                  const void* pixels) override;
  void GenerateMipmap(GLenum target) override { Record("GenerateMipmap", {double(target)}); }

  void BindBuffer(GLenum target, GLuint buffer) override {
    Record("BindBuffer", {double(target), double(buffer)});
    boundBuffers[target] = buffer;
  }

  void Materialf(GLenum face, GLenum pname, GLfloat param) override {
    Record("Materialf", {double(face), double(pname), param});
  }
  void Materialfv(GLenum face, GLenum pname, const GLfloat* params) override;
  void Lightf(GLenum light, GLenum pname, GLfloat param) override {
    Record("Lightf", {double(light), double(pname), param});
  }
  void Lightfv(GLenum light, GLenum pname, const GLfloat* params) override;
  void LightModelfv(GLenum pname, const GLfloat* params) override;
  void Fogi(GLenum pname, GLint param) override { Record("Fogi", {double(pname), double(param)}); }
  void Fogf(GLenum pname, GLfloat param) override { Record("Fogf", {double(pname), param}); }
  void Fogfv(GLenum pname, const GLfloat* params) override;

  void MatrixMode(GLenum mode) override { Record("MatrixMode", {double(mode)}); }
  void LoadIdentity() override { Record("LoadIdentity", {}); }
  void LoadMatrixf(const GLfloat* m) override { Record("LoadMatrixf", {}, m, 16); }
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) override {
    Record("Viewport", {double(x), double(y), double(width), double(height)});
  }

  void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override {
    Record("ClearColor", {r, g, b, a});
  }
  void ClearDepth(GLdouble depth) override { Record("ClearDepth", {depth}); }
  void Clear(GLbitfield mask) override { Record("Clear", {double(mask)}); }
  void ReadBuffer(GLenum mode) override { Record("ReadBuffer", {double(mode)}); }
  void PixelStorei(GLenum pname, GLint param) override;
  void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  void* pixels) override;

  void GenBuffers(GLsizei n, GLuint* buffers) override;
  void DeleteBuffers(GLsizei n, const GLuint* buffers) override;
  void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) override;
  void BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) override;

  void EnableClientState(GLenum array) override { Record("EnableClientState", {double(array)}); }
  void DisableClientState(GLenum array) override { Record("DisableClientState", {double(array)}); }
  void ClientActiveTexture(GLenum texture) override { Record("ClientActiveTexture", {double(texture)}); }
  void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override { Record("VertexPointer", {double(size), double(type), double(stride), PointerValue(pointer)}); }
  void NormalPointer(GLenum type, GLsizei stride, const void* pointer) override { Record("NormalPointer", {double(type), double(stride), PointerValue(pointer)}); }
  void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override { Record("ColorPointer", {double(size), double(type), double(stride), PointerValue(pointer)}); }
  void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override { Record("TexCoordPointer", {double(size), double(type), double(stride), PointerValue(pointer)}); }
  void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override { Record("DrawElements", {double(mode), double(count), double(type), PointerValue(indices)}); }
  void DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) override { Record("DrawRangeElements", {double(mode), double(start), double(end), double(count), double(type), PointerValue(indices)}); }
  void DrawArrays(GLenum mode, GLint first, GLsizei count) override { Record("DrawArrays", {double(mode), double(first), double(count)}); }

  void PushMatrix() override { Record("PushMatrix", {}); }
  void PopMatrix() override { Record("PopMatrix", {}); }
  void MultMatrixf(const GLfloat* m) override { Record("MultMatrixf", {}, m, 16); }
  void DepthMask(GLboolean flag) override { Record("DepthMask", {double(flag)}); }
  void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) override { Record("ColorMask", {double(r), double(g), double(b), double(a)}); }
  void PolygonOffset(GLfloat factor, GLfloat units) override { Record("PolygonOffset", {factor, units}); }
  void Finish() override { Record("Finish", {}); }
  void DrawBuffer(GLenum mode) override { Record("DrawBuffer", {double(mode)}); }

  void GenFramebuffers(GLsizei n, GLuint* framebuffers) override;
  void DeleteFramebuffers(GLsizei n, const GLuint* framebuffers) override;
  void BindFramebuffer(GLenum target, GLuint framebuffer) override { Record("BindFramebuffer", {double(target), double(framebuffer)}); }
  void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) override { Record("FramebufferTexture2D", {double(target), double(attachment), double(textarget), double(texture), double(level)}); }
  GLenum CheckFramebufferStatus(GLenum target) override;
  void GenRenderbuffers(GLsizei n, GLuint* renderbuffers) override;
  void DeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) override;
  void BindRenderbuffer(GLenum target, GLuint renderbuffer) override { Record("BindRenderbuffer", {double(target), double(renderbuffer)}); }
  void RenderbufferStorage(GLenum target, GLenum internal_format, GLsizei width, GLsizei height) override { Record("RenderbufferStorage", {double(target), double(internal_format), double(width), double(height)}); }
  void RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum internal_format, GLsizei width, GLsizei height) override { Record("RenderbufferStorageMultisample", {double(target), double(samples), double(internal_format), double(width), double(height)}); }
  void FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum rb_target, GLuint renderbuffer) override { Record("FramebufferRenderbuffer", {double(target), double(attachment), double(rb_target), double(renderbuffer)}); }
  void BlitFramebuffer(GLint src_x0, GLint src_y0, GLint src_x1, GLint src_y1, GLint dst_x0, GLint dst_y0, GLint dst_x1, GLint dst_y1, GLbitfield mask, GLenum filter) override { Record("BlitFramebuffer", {double(src_x0), double(src_y0), double(src_x1), double(src_y1), double(dst_x0), double(dst_y0), double(dst_x1), double(dst_y1), double(mask), double(filter)}); }

  // Shader objects: names from 1 up, never reused; each object remembers
  // its kind (0 for a program) and its source. Compiles succeed and links
  // succeed unless the tables below say otherwise.
  GLuint CreateProgramObject() override;
  GLuint CreateShaderObject(GLenum type) override;
  void ShaderSource(GLuint shader, const char* text, GLint length) override;
  void CompileShader(GLuint shader) override { Record("CompileShader", {double(shader)}); }
  void GetObjectParameteriv(GLuint object, GLenum pname, GLint* params) override;
  void GetInfoLog(GLuint object, GLsizei max_length, GLsizei* length, char* log) override;
  void AttachObject(GLuint program, GLuint shader) override {
    Record("AttachObject", {double(program), double(shader)});
  }
  void LinkProgram(GLuint program) override { Record("LinkProgram", {double(program)}); }
  void UseProgramObject(GLuint program) override {
    Record("UseProgramObject", {double(program)});
    usedProgram = program;
  }
  void DeleteObject(GLuint object) override;
  GLint GetUniformLocation(GLuint program, const char* name) override;
  void Uniform1i(GLint location, GLint v0) override { Record("Uniform1i", {double(location), double(v0)}); }
  void Uniform1f(GLint location, GLfloat v0) override { Record("Uniform1f", {double(location), v0}); }
  void Uniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) override {
    Record("Uniform3f", {double(location), v0, v1, v2});
  }
  void Uniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) override {
    Record("Uniform4f", {double(location), v0, v1, v2, v3});
  }
  void Uniform4fv(GLint location, GLsizei count, const GLfloat* values) override {
    Record("Uniform4fv", {double(location), double(count)}, values, size_t(count) * 4);
  }
  void UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                        const GLfloat* values) override {
    Record("UniformMatrix4fv", {double(location), double(count), double(transpose)}, values,
           size_t(count) * 16);
  }

 private:
  void Record(const char* name, std::initializer_list<double> args,
              const GLfloat* values = nullptr, size_t count = 0);
  static double PointerValue(const void* pointer) {
    return double(reinterpret_cast<uintptr_t>(pointer));
  }
  // Generation hands out the lowest free names of `live`; deletion frees them.
  void GenNames(const char* name, std::set<GLuint>& live, GLsizei n, GLuint* names);
  void DeleteNames(const char* name, std::set<GLuint>& live, GLsizei n, const GLuint* names);
  GLint m_unpackAlignment = 4;
  GLuint m_nextObject = 1;
};

}  // namespace zy
