// Each entry point forwards to the libepoxy function of the same name.
#include "render/gl/epoxy_gl_api.hpp"

namespace zy {

// glGetString hands back a const GLubyte*, reinterpreted here so callers can treat it as a C
// string; GL returns a null pointer when it raises an error, for example for an unknown name, so
// callers should check before reading.
const char* EpoxyGlApi::GetString(GLenum name) {
  return reinterpret_cast<const char*>(glGetString(name));
}
// The caller's buffer must hold every value pname yields: GL_VIEWPORT, for instance, writes four
// integers, so a one-element buffer would be overrun.
void EpoxyGlApi::GetIntegerv(GLenum pname, GLint* data) { glGetIntegerv(pname, data); }
void EpoxyGlApi::GetFloatv(GLenum pname, GLfloat* data) { glGetFloatv(pname, data); }

// Enable and Disable reach GL on every call with no filtering; callers that want redundant
// switches skipped keep their own flag, as FogState does with m_on.
void EpoxyGlApi::Enable(GLenum cap) { glEnable(cap); }
void EpoxyGlApi::Disable(GLenum cap) { glDisable(cap); }
void EpoxyGlApi::Hint(GLenum target, GLenum mode) { glHint(target, mode); }

void EpoxyGlApi::BlendFunc(GLenum sfactor, GLenum dfactor) { glBlendFunc(sfactor, dfactor); }
// Fixed-function alpha test: a fragment survives only while its alpha compared with ref by func
// holds, and GL clamps ref to the range 0 to 1 before comparing.
void EpoxyGlApi::AlphaFunc(GLenum func, GLfloat ref) { glAlphaFunc(func, ref); }
void EpoxyGlApi::DepthFunc(GLenum func) { glDepthFunc(func); }
void EpoxyGlApi::CullFace(GLenum mode) { glCullFace(mode); }
void EpoxyGlApi::PolygonMode(GLenum face, GLenum mode) { glPolygonMode(face, mode); }
void EpoxyGlApi::ShadeModel(GLenum mode) { glShadeModel(mode); }
void EpoxyGlApi::LineWidth(GLfloat width) { glLineWidth(width); }
void EpoxyGlApi::ColorMaterial(GLenum face, GLenum mode) { glColorMaterial(face, mode); }
// The current colour only reaches geometry drawn after this call, so it has to come before the
// draw it is meant for.
void EpoxyGlApi::Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { glColor4f(r, g, b, a); }

// Selects the server-side texture unit that later TexEnv and BindTexture calls act on, so it has
// to come before them; ClientActiveTexture is the separate selector for texture-coordinate arrays.
void EpoxyGlApi::ActiveTexture(GLenum texture) { glActiveTexture(texture); }
void EpoxyGlApi::TexEnvi(GLenum target, GLenum pname, GLint param) {
  glTexEnvi(target, pname, param);
}
void EpoxyGlApi::TexEnvf(GLenum target, GLenum pname, GLfloat param) {
  glTexEnvf(target, pname, param);
}
void EpoxyGlApi::BindTexture(GLenum target, GLuint texture) { glBindTexture(target, texture); }
// Writes n fresh names into textures, which must have room for n; the names get storage only once
// bound and filled by TexImage2D.
void EpoxyGlApi::GenTextures(GLsizei n, GLuint* textures) { glGenTextures(n, textures); }
// GL quietly skips a zero name and names that are not textures, so deleting an entry twice or an
// unused slot raises no error.
void EpoxyGlApi::DeleteTextures(GLsizei n, const GLuint* textures) {
  glDeleteTextures(n, textures);
}
void EpoxyGlApi::TexParameteri(GLenum target, GLenum pname, GLint param) {
  glTexParameteri(target, pname, param);
}
void EpoxyGlApi::TexParameterf(GLenum target, GLenum pname, GLfloat param) {
  glTexParameterf(target, pname, param);
}
// With pixels null, GL reserves the level without contents; otherwise rows are read under the
// unpack alignment set through PixelStorei, and while a pixel-unpack buffer is bound pixels is an
// offset into it.
void EpoxyGlApi::TexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                            GLsizei height, GLint border, GLenum format, GLenum type,
                            const void* pixels) {
  glTexImage2D(target, level, internal_format, width, height, border, format, type, pixels);
}
// libepoxy resolves the core entry point or the framebuffer-object extension's.
void EpoxyGlApi::GenerateMipmap(GLenum target) { glGenerateMipmap(target); }

// While a non-zero buffer is bound to GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER, the pointer
// arguments of the array-pointer calls and of DrawElements are byte offsets into it; binding 0
// makes them client addresses again.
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
// Scalar fog parameters go through Fogi or Fogf, while the four-float GL_FOG_COLOR needs Fogfv
// with a pointer to all four components.
void EpoxyGlApi::Fogi(GLenum pname, GLint param) { glFogi(pname, param); }
void EpoxyGlApi::Fogf(GLenum pname, GLfloat param) { glFogf(pname, param); }
void EpoxyGlApi::Fogfv(GLenum pname, const GLfloat* params) { glFogfv(pname, params); }

// Chooses the stack that LoadIdentity, LoadMatrixf, MultMatrixf, PushMatrix and PopMatrix work on,
// so a matrix loaded under the wrong mode lands on the wrong stack.
void EpoxyGlApi::MatrixMode(GLenum mode) { glMatrixMode(mode); }
void EpoxyGlApi::LoadIdentity() { glLoadIdentity(); }
// m points at 16 floats in column-major order: elements 12, 13 and 14 carry the translation.
void EpoxyGlApi::LoadMatrixf(const GLfloat* m) { glLoadMatrixf(m); }
void EpoxyGlApi::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  glViewport(x, y, width, height);
}

void EpoxyGlApi::ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  glClearColor(r, g, b, a);
}
// The value is clamped to the range 0 to 1 and only takes effect on the next Clear that includes
// GL_DEPTH_BUFFER_BIT.
void EpoxyGlApi::ClearDepth(GLdouble depth) { glClearDepth(depth); }
void EpoxyGlApi::Clear(GLbitfield mask) { glClear(mask); }
void EpoxyGlApi::ReadBuffer(GLenum mode) { glReadBuffer(mode); }
// Pack parameters shape ReadPixels output and unpack parameters shape TexImage2D input.
void EpoxyGlApi::PixelStorei(GLenum pname, GLint param) { glPixelStorei(pname, param); }
// Reads from the buffer chosen by ReadBuffer. Each row is padded to GL_PACK_ALIGNMENT: with the
// default of 4, a width-5 GL_RGB GL_UNSIGNED_BYTE row is 15 bytes padded to 16, so pixels needs 16
// times height bytes.
void EpoxyGlApi::ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, void* pixels) {
  glReadPixels(x, y, width, height, format, type, pixels);
}

void EpoxyGlApi::GenBuffers(GLsizei n, GLuint* buffers) { glGenBuffers(n, buffers); }
void EpoxyGlApi::DeleteBuffers(GLsizei n, const GLuint* buffers) { glDeleteBuffers(n, buffers); }
// A null data pointer only allocates size bytes with undefined contents, and a later BufferSubData
// fills them; the call replaces whatever storage the bound buffer had.
void EpoxyGlApi::BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) { glBufferData(target, size, data, usage); }
// offset plus size must stay within the size last given to BufferData, otherwise GL raises
// GL_INVALID_VALUE and writes nothing.
void EpoxyGlApi::BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) { glBufferSubData(target, offset, size, data); }

void EpoxyGlApi::EnableClientState(GLenum array) { glEnableClientState(array); }
void EpoxyGlApi::DisableClientState(GLenum array) { glDisableClientState(array); }
void EpoxyGlApi::ClientActiveTexture(GLenum texture) { glClientActiveTexture(texture); }
// A stride of 0 means tightly packed: three GL_FLOAT components step 12 bytes per vertex.
void EpoxyGlApi::VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { glVertexPointer(size, type, stride, pointer); }
void EpoxyGlApi::NormalPointer(GLenum type, GLsizei stride, const void* pointer) { glNormalPointer(type, stride, pointer); }
void EpoxyGlApi::ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { glColorPointer(size, type, stride, pointer); }
void EpoxyGlApi::TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { glTexCoordPointer(size, type, stride, pointer); }
void EpoxyGlApi::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) { glDrawElements(mode, count, type, indices); }
// start and end promise the lowest and highest index value in indices, which lets GL limit how
// much of the vertex arrays it processes; indices outside that range break the promise.
void EpoxyGlApi::DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) { glDrawRangeElements(mode, start, end, count, type, indices); }
void EpoxyGlApi::DrawArrays(GLenum mode, GLint first, GLsizei count) { glDrawArrays(mode, first, count); }

// Push and pop act on the stack chosen by MatrixMode and must pair within that mode, since the
// stacks have small fixed depths.
void EpoxyGlApi::PushMatrix() { glPushMatrix(); }
void EpoxyGlApi::PopMatrix() { glPopMatrix(); }
void EpoxyGlApi::MultMatrixf(const GLfloat* m) { glMultMatrixf(m); }
void EpoxyGlApi::DepthMask(GLboolean flag) { glDepthMask(flag); }
void EpoxyGlApi::ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) { glColorMask(r, g, b, a); }
void EpoxyGlApi::PolygonOffset(GLfloat factor, GLfloat units) { glPolygonOffset(factor, units); }
// Blocks until every earlier command has completed, for instance before pixels are read back or
// timed.
void EpoxyGlApi::Finish() { glFinish(); }
void EpoxyGlApi::DrawBuffer(GLenum mode) { glDrawBuffer(mode); }

void EpoxyGlApi::GenFramebuffers(GLsizei n, GLuint* framebuffers) { glGenFramebuffers(n, framebuffers); }
void EpoxyGlApi::DeleteFramebuffers(GLsizei n, const GLuint* framebuffers) { glDeleteFramebuffers(n, framebuffers); }
void EpoxyGlApi::BindFramebuffer(GLenum target, GLuint framebuffer) { glBindFramebuffer(target, framebuffer); }
void EpoxyGlApi::FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) { glFramebufferTexture2D(target, attachment, textarget, texture, level); }
// Anything other than GL_FRAMEBUFFER_COMPLETE means drawing to the bound framebuffer is not
// possible with its present attachments.
GLenum EpoxyGlApi::CheckFramebufferStatus(GLenum target) { return glCheckFramebufferStatus(target); }
void EpoxyGlApi::GenRenderbuffers(GLsizei n, GLuint* renderbuffers) { glGenRenderbuffers(n, renderbuffers); }
void EpoxyGlApi::DeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) { glDeleteRenderbuffers(n, renderbuffers); }
void EpoxyGlApi::BindRenderbuffer(GLenum target, GLuint renderbuffer) { glBindRenderbuffer(target, renderbuffer); }
void EpoxyGlApi::RenderbufferStorage(GLenum target, GLenum internal_format, GLsizei width, GLsizei height) { glRenderbufferStorage(target, internal_format, width, height); }
void EpoxyGlApi::RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum internal_format, GLsizei width, GLsizei height) { glRenderbufferStorageMultisample(target, samples, internal_format, width, height); }
void EpoxyGlApi::FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum rb_target, GLuint renderbuffer) { glFramebufferRenderbuffer(target, attachment, rb_target, renderbuffer); }
// Copies from the read framebuffer to the draw framebuffer, resolving multisampled sources; when
// mask includes depth or stencil bits, filter has to be GL_NEAREST.
void EpoxyGlApi::BlitFramebuffer(GLint src_x0, GLint src_y0, GLint src_x1, GLint src_y1, GLint dst_x0, GLint dst_y0, GLint dst_x1, GLint dst_y1, GLbitfield mask, GLenum filter) { glBlitFramebuffer(src_x0, src_y0, src_x1, src_y1, dst_x0, dst_y0, dst_x1, dst_y1, mask, filter); }

// Shader objects through the ARB entry points the capability probe checks.
GLuint EpoxyGlApi::CreateProgramObject() { return glCreateProgramObjectARB(); }
// The ARB call returns 0 when it cannot create the object, so a zero result is a failure rather
// than a name.
GLuint EpoxyGlApi::CreateShaderObject(GLenum type) { return glCreateShaderObjectARB(type); }
void EpoxyGlApi::ShaderSource(GLuint shader, const char* text, GLint length) {
  // glShaderSourceARB takes arrays of strings and lengths; a one-element array plus the address of
  // length passes exactly one string, and a negative length makes GL read up to the terminating
  // null instead.
  const GLcharARB* texts[1] = {text};
  glShaderSourceARB(shader, 1, texts, &length);
}
void EpoxyGlApi::CompileShader(GLuint shader) { glCompileShaderARB(shader); }
// With GL_OBJECT_COMPILE_STATUS_ARB or GL_OBJECT_LINK_STATUS_ARB this reports success after
// CompileShader or LinkProgram, and GL_OBJECT_INFO_LOG_LENGTH_ARB gives the buffer size GetInfoLog
// needs.
void EpoxyGlApi::GetObjectParameteriv(GLuint object, GLenum pname, GLint* params) {
  glGetObjectParameterivARB(object, pname, params);
}
// At most max_length bytes, null terminator included, go into log, and length receives the count
// written without the terminator.
void EpoxyGlApi::GetInfoLog(GLuint object, GLsizei max_length, GLsizei* length, char* log) {
  glGetInfoLogARB(object, max_length, length, log);
}
void EpoxyGlApi::AttachObject(GLuint program, GLuint shader) { glAttachObjectARB(program, shader); }
void EpoxyGlApi::LinkProgram(GLuint program) { glLinkProgramARB(program); }
// Program 0 returns drawing to the fixed-function pipeline.
void EpoxyGlApi::UseProgramObject(GLuint program) { glUseProgramObjectARB(program); }
// An object still attached or in use is only flagged, and GL frees it once it is detached or no
// longer current.
void EpoxyGlApi::DeleteObject(GLuint object) { glDeleteObjectARB(object); }
// A name that is not an active uniform of the linked program gives -1, and Uniform calls with
// location -1 are silently ignored, so a misspelt name fails without an error.
GLint EpoxyGlApi::GetUniformLocation(GLuint program, const char* name) {
  return glGetUniformLocationARB(program, name);
}
void EpoxyGlApi::Uniform1i(GLint location, GLint v0) { glUniform1iARB(location, v0); }
void EpoxyGlApi::Uniform1f(GLint location, GLfloat v0) { glUniform1fARB(location, v0); }
void EpoxyGlApi::Uniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) {
  glUniform3fARB(location, v0, v1, v2);
}
void EpoxyGlApi::Uniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
  glUniform4fARB(location, v0, v1, v2, v3);
}
// count is the number of vec4 values, so values must hold 4 times count floats.
void EpoxyGlApi::Uniform4fv(GLint location, GLsizei count, const GLfloat* values) {
  glUniform4fvARB(location, count, values);
}
// Each matrix is 16 floats, read column-major while transpose is GL_FALSE; the program receiving
// the values must be current.
void EpoxyGlApi::UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                  const GLfloat* values) {
  glUniformMatrix4fvARB(location, count, transpose, values);
}

}  // namespace zy
