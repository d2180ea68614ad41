// Compile and link steps, each failure a log line after the shader's name.
#include "render/shader/shader_compile.hpp"

#include <string>

#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// The driver's log as one log line: line breaks become spaces and the
// trailing ones go.
std::u16string ShaderLogText(GlApi& gl, GLuint object) {
  // The buffer is one character longer than the longest kept log and starts zeroed, so the
  // driver's text always has room for its terminator.
  char buffer[kShaderInfoLogMax + 1] = {};
  GLsizei length = 0;
  gl.GetInfoLog(object, kShaderInfoLogMax + 1, &length, buffer);
  // The reported length is clamped to 0..kShaderInfoLogMax, so the string below never reads
  // outside the buffer, whatever the driver returns.
  if (length < 0) length = 0;
  if (length > kShaderInfoLogMax) length = kShaderInfoLogMax;
  std::string text(buffer, size_t(length));
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return Utf8ToUtf16(text);
}

// Message and log follow the name with no separator of their own; messages such as "Vertex shader
// compiled ok: " carry their own spacing.
void LogAfterName(const ZyShader& shader, std::u16string_view message, std::u16string_view log) {
  LogLine(shader.name + std::u16string(message) + std::u16string(log));
}

// Each object is created only while its handle is 0, in the order program, vertex, pixel. A second
// attempt reuses whatever an earlier one created, and a failure leaves the objects made so far in
// the shader for DeleteShaderObjects.
bool AcquireShaderObjects(GlApi& gl, ZyShader& shader) {
  if (shader.program == 0) shader.program = gl.CreateProgramObject();
  if (shader.program == 0) {
    LogAfterName(shader, u"Shader failed to aquire a program", u"");
    return false;
  }
  if (shader.vertexObject == 0) shader.vertexObject = gl.CreateShaderObject(GL_VERTEX_SHADER_ARB);
  if (shader.vertexObject == 0) {
    LogAfterName(shader, u"failed to aquire a HW vertex shader allocation", u"");
    return false;
  }
  if (shader.pixelObject == 0) shader.pixelObject = gl.CreateShaderObject(GL_FRAGMENT_SHADER_ARB);
  if (shader.pixelObject == 0) {
    LogAfterName(shader, u"failed to aquire a HW pixel shader allocation", u"");
    return false;
  }
  return true;
}

// An empty source is not compiled (and its object is not attached).
bool CompileShaderSource(GlApi& gl, ZyShader& shader, GLuint object, const std::u16string& source,
                         std::u16string_view failed, std::u16string_view ok) {
  // A skipped source counts as success, so a shader with only a pixel source still links.
  if (source.empty()) return true;
  const std::string text = Utf16ToUtf8(source);
  gl.ShaderSource(object, text.data(), GLint(text.size()));
  gl.CompileShader(object);
  // The info log is kept on the shader whichever way the compile went, and it is logged after
  // either the ok or the failed message.
  shader.infoLog = ShaderLogText(gl, object);
  GLint status = 0;
  gl.GetObjectParameteriv(object, GL_OBJECT_COMPILE_STATUS_ARB, &status);
  LogAfterName(shader, status ? ok : failed, shader.infoLog);
  return status != 0;
}

}  // namespace

bool CompileShaderProgram(GlApi& gl, ZyShader& shader, bool available) {
  // Cleared first so every early return below leaves the shader marked not compiled.
  shader.compiled = false;
  if (!available) {
    LogAfterName(shader, u"Shaders not available on this hardware", u"");
    return false;
  }
  if (!AcquireShaderObjects(gl, shader)) return false;
  if (!CompileShaderSource(gl, shader, shader.vertexObject, shader.vertexSource,
                           u"Vertex shader failed to compile: ", u"Vertex shader compiled ok: ")) {
    return false;
  }
  // The pixel source is compiled only after the vertex source succeeded or was empty.
  if (!CompileShaderSource(gl, shader, shader.pixelObject, shader.pixelSource,
                           u"Pixel shader failed to compile: ", u"Pixel shader compiled ok: ")) {
    return false;
  }
  // Attaching repeats CompileShaderSource's empty check. With both sources empty, the program is
  // linked with nothing attached.
  if (!shader.vertexSource.empty()) gl.AttachObject(shader.program, shader.vertexObject);
  if (!shader.pixelSource.empty()) gl.AttachObject(shader.program, shader.pixelObject);
  gl.LinkProgram(shader.program);
  GLint linked = 0;
  gl.GetObjectParameteriv(shader.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
  if (!linked) {
    // On link failure the program's log replaces the last compile log; on success infoLog keeps
    // the pixel (or vertex) compile log.
    shader.infoLog = ShaderLogText(gl, shader.program);
    LogAfterName(shader, u"Vertex/Pixel shader failed to Link ", shader.infoLog);
    return false;
  }
  shader.compiled = true;
  return true;
}

void DeleteShaderObjects(GlApi& gl, ZyShader& shader) {
  // Every handle is zeroed even when it was already 0, so a second call deletes nothing twice.
  for (GLuint* object : {&shader.program, &shader.vertexObject, &shader.pixelObject}) {
    if (*object != 0) gl.DeleteObject(*object);
    *object = 0;
  }
  shader.compiled = false;
}

}  // namespace zy
