// GlApi on the current OpenGL context through libepoxy, which resolves each
// entry point from the core version or the extension that provides it.
#pragma once

#include "render/gl_api.hpp"

namespace zy {

// Every member overrides GlApi, and the class holds no data: all state lives in the context
// current on the calling thread, so a call does its work only while a context is current there,
// and one instance serves whichever context that is.
class EpoxyGlApi : public GlApi {
 public:
  // The returned text belongs to the context and must not be freed.
  const char* GetString(GLenum name) override;
  void GetIntegerv(GLenum pname, GLint* data) override;
  void GetFloatv(GLenum pname, GLfloat* data) override;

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

  void ActiveTexture(GLenum texture) override;
  void TexEnvi(GLenum target, GLenum pname, GLint param) override;
  void TexEnvf(GLenum target, GLenum pname, GLfloat param) override;
  void BindTexture(GLenum target, GLuint texture) override;
  // Writes n fresh names to textures, which must hold n slots.
  void GenTextures(GLsizei n, GLuint* textures) override;
  void DeleteTextures(GLsizei n, const GLuint* textures) override;
  void TexParameteri(GLenum target, GLenum pname, GLint param) override;
  void TexParameterf(GLenum target, GLenum pname, GLfloat param) override;
  // width and height are the level's size in texels; level 0 is the base image that GenerateMipmap
  // builds the others from.
  void TexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                  GLsizei height, GLint border, GLenum format, GLenum type,
                  const void* pixels) override;
  // Acts on the texture bound to target on the active unit, whose level 0 must already hold an
  // image.
  void GenerateMipmap(GLenum target) override;

  void BindBuffer(GLenum target, GLuint buffer) override;

  void Materialf(GLenum face, GLenum pname, GLfloat param) override;
  void Materialfv(GLenum face, GLenum pname, const GLfloat* params) override;
  void Lightf(GLenum light, GLenum pname, GLfloat param) override;
  void Lightfv(GLenum light, GLenum pname, const GLfloat* params) override;
  void LightModelfv(GLenum pname, const GLfloat* params) override;
  void Fogi(GLenum pname, GLint param) override;
  void Fogf(GLenum pname, GLfloat param) override;
  void Fogfv(GLenum pname, const GLfloat* params) override;

  void MatrixMode(GLenum mode) override;
  void LoadIdentity() override;
  void LoadMatrixf(const GLfloat* m) override;
  // Sets the window rectangle, in pixels from the lower-left corner, that normalized device
  // coordinates map onto; a negative width or height is a GL error.
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) override;

  void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;
  void ClearDepth(GLdouble depth) override;
  void Clear(GLbitfield mask) override;
  void ReadBuffer(GLenum mode) override;
  void PixelStorei(GLenum pname, GLint param) override;
  void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  void* pixels) override;
};

}  // namespace zy
