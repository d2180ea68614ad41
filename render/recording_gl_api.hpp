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

#include "render/gl_api.hpp"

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

 private:
  void Record(const char* name, std::initializer_list<double> args,
              const GLfloat* values = nullptr, size_t count = 0);
  GLint m_unpackAlignment = 4;
};

}  // namespace zy
