// Recording of calls, with the number of pointed-to values each GL entry
// point reads for its parameter name.
#include "render/gl/recording_gl_api.hpp"

#include <algorithm>
#include <cstring>

namespace zy {
namespace {

// GL_SHININESS is a single float; every other material parameter is recorded as four values, so
// Record copies four floats from `params`.
size_t MaterialValueCount(GLenum pname) { return pname == GL_SHININESS ? 1 : 4; }

// The spot direction is recorded as three values, the three colours and the position as four, and
// any other light parameter as one.
size_t LightValueCount(GLenum pname) {
  switch (pname) {
    case GL_SPOT_DIRECTION: return 3;
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION: return 4;
    default: return 1;
  }
}

}  // namespace

// Prints the name followed by the arguments in parentheses, separated by commas; for example, an
// Enable call with argument 5 prints "Enable(5)".
std::ostream& operator<<(std::ostream& out, const GlCall& call) {
  out << call.name << '(';
  for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
  return out << ')';
}

// The match is on the whole name, so counting "Lightf" does not include "Lightfv" calls.
size_t RecordingGlApi::Count(std::string_view name) const {
  return static_cast<size_t>(
      std::count_if(calls.begin(), calls.end(), [name](const GlCall& c) { return c.name == name; }));
}

// Returns copies of the matching calls, in the order they were recorded.
std::vector<GlCall> RecordingGlApi::Named(std::string_view name) const {
  std::vector<GlCall> found;
  for (const GlCall& c : calls) {
    if (c.name == name) found.push_back(c);
  }
  return found;
}

// Queries are not added to `calls`; a name missing from `strings` returns nullptr, which
// ProbeRenderCaps treats as an empty string.
const char* RecordingGlApi::GetString(GLenum name) {
  const auto it = strings.find(name);
  return it == strings.end() ? nullptr : it->second.c_str();
}

// A pname missing from `integers` writes 0; like the other queries, nothing is recorded.
void RecordingGlApi::GetIntegerv(GLenum pname, GLint* data) {
  const auto it = integers.find(pname);
  *data = it == integers.end() ? 0 : it->second;
}

void RecordingGlApi::GetFloatv(GLenum pname, GLfloat* data) {
  const auto it = floats.find(pname);
  *data = it == floats.end() ? 0.0f : it->second;
}

// The face and pname come first, then as many pointed-to floats as MaterialValueCount gives for
// the pname.
void RecordingGlApi::Materialfv(GLenum face, GLenum pname, const GLfloat* params) {
  Record("Materialfv", {double(face), double(pname)}, params, MaterialValueCount(pname));
}

void RecordingGlApi::Lightfv(GLenum light, GLenum pname, const GLfloat* params) {
  Record("Lightfv", {double(light), double(pname)}, params, LightValueCount(pname));
}

// GL_LIGHT_MODEL_AMBIENT is recorded as a four-value colour; any other light-model parameter is
// recorded as one value.
void RecordingGlApi::LightModelfv(GLenum pname, const GLfloat* params) {
  Record("LightModelfv", {double(pname)}, params, pname == GL_LIGHT_MODEL_AMBIENT ? 4 : 1);
}

void RecordingGlApi::Fogfv(GLenum pname, const GLfloat* params) {
  Record("Fogfv", {double(pname)}, params, pname == GL_FOG_COLOR ? 4 : 1);
}

// The arguments are recorded first; the pixel buffer is filled only for RGB or RGBA unsigned bytes
// with a positive size, and any other format leaves it untouched.
void RecordingGlApi::ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                                GLenum type, void* pixels) {
  Record("ReadPixels", {double(x), double(y), double(width), double(height), double(format),
                        double(type)});
  const size_t bytes = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
  if (bytes == 0 || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0) return;
  auto* out = static_cast<uint8_t*>(pixels);
  // Pixels are written back to back with no row padding, so a 2x2 RGB read writes 12 bytes, each
  // pixel getting the first three bytes of readColor.
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
    std::memcpy(out + i * bytes, readColor.data(), bytes);
  }
}

// For each name, the loop scans up from 1 for the first value not in `live`. With {1, 3} live,
// generating two names hands out 2 and then 4, and the call records n followed by those names.
void RecordingGlApi::GenNames(const char* name, std::set<GLuint>& live, GLsizei n,
                              GLuint* names) {
  GlCall call{name, {double(n)}};
  for (GLsizei i = 0; i < n; ++i) {
    GLuint next = 1;
    while (live.count(next)) ++next;
    live.insert(next);
    names[i] = next;
    call.args.push_back(next);
  }
  calls.push_back(std::move(call));
}

// Deleting a name that is not live leaves the set unchanged, but the name is still recorded.
void RecordingGlApi::DeleteNames(const char* name, std::set<GLuint>& live, GLsizei n,
                                 const GLuint* names) {
  GlCall call{name, {double(n)}};
  for (GLsizei i = 0; i < n; ++i) {
    live.erase(names[i]);
    call.args.push_back(names[i]);
  }
  calls.push_back(std::move(call));
}

void RecordingGlApi::GenTextures(GLsizei n, GLuint* textures) {
  GenNames("GenTextures", liveTextures, n, textures);
}

void RecordingGlApi::DeleteTextures(GLsizei n, const GLuint* textures) {
  DeleteNames("DeleteTextures", liveTextures, n, textures);
}

void RecordingGlApi::GenBuffers(GLsizei n, GLuint* buffers) {
  GenNames("GenBuffers", liveBuffers, n, buffers);
}

void RecordingGlApi::DeleteBuffers(GLsizei n, const GLuint* buffers) {
  DeleteNames("DeleteBuffers", liveBuffers, n, buffers);
  // The stored bytes are also dropped, and each target bound to the deleted name is reset to 0, so
  // a later BufferData on that target writes the entry for name 0.
  for (GLsizei i = 0; i < n; ++i) {
    bufferContents.erase(buffers[i]);
    for (auto& [target, bound] : boundBuffers) {
      if (bound == buffers[i]) bound = 0;
    }
  }
}

void RecordingGlApi::BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  Record("BufferData", {double(target), double(size), data ? 1.0 : 0.0, double(usage)});
  // If no buffer is bound to the target, operator[] binds 0, so the bytes are stored under name 0.
  // The buffer is zero-filled to `size` first, so null data leaves `size` zero bytes.
  std::vector<uint8_t>& bytes = bufferContents[boundBuffers[target]];
  bytes.assign(static_cast<size_t>(size), 0);
  if (data) std::memcpy(bytes.data(), data, static_cast<size_t>(size));
}

void RecordingGlApi::BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size,
                                   const void* data) {
  Record("BufferSubData", {double(target), double(offset), double(size)});
  std::vector<uint8_t>& bytes = bufferContents[boundBuffers[target]];
  // The buffer grows when offset plus size runs past its end; for example, offset 8 with size 8 on
  // a 12-byte buffer grows it to 16 bytes.
  const size_t end = static_cast<size_t>(offset + size);
  if (end > bytes.size()) bytes.resize(end, 0);  // a driver would refuse; keep the bytes visible
  std::memcpy(bytes.data() + offset, data, static_cast<size_t>(size));
}

void RecordingGlApi::GenFramebuffers(GLsizei n, GLuint* framebuffers) {
  GenNames("GenFramebuffers", liveFramebuffers, n, framebuffers);
}

void RecordingGlApi::DeleteFramebuffers(GLsizei n, const GLuint* framebuffers) {
  DeleteNames("DeleteFramebuffers", liveFramebuffers, n, framebuffers);
}

// The answer does not depend on the target; it is whatever the test stored in framebufferStatus.
GLenum RecordingGlApi::CheckFramebufferStatus(GLenum target) {
  Record("CheckFramebufferStatus", {double(target)});
  return framebufferStatus;
}

void RecordingGlApi::GenRenderbuffers(GLsizei n, GLuint* renderbuffers) {
  GenNames("GenRenderbuffers", liveRenderbuffers, n, renderbuffers);
}

void RecordingGlApi::DeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) {
  DeleteNames("DeleteRenderbuffers", liveRenderbuffers, n, renderbuffers);
}

void RecordingGlApi::PixelStorei(GLenum pname, GLint param) {
  Record("PixelStorei", {double(pname), double(param)});
  // Only the unpack alignment is kept, because TexImage2D needs it to find where each source row
  // starts.
  if (pname == GL_UNPACK_ALIGNMENT) m_unpackAlignment = param;
}

void RecordingGlApi::TexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width,
                                GLsizei height, GLint border, GLenum format, GLenum type,
                                const void* pixels) {
  Record("TexImage2D", {double(target), double(level), double(internal_format), double(width),
                        double(height), double(border), double(format), double(type),
                        pixels ? 1.0 : 0.0});
  const size_t bytes = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
  if (!pixels || bytes == 0 || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0) return;
  const size_t row = size_t(width) * bytes;
  const size_t align = m_unpackAlignment > 0 ? size_t(m_unpackAlignment) : 1;
  // Source rows are padded to a multiple of the alignment. For example, width 3 in RGB gives a
  // 9-byte row, and with alignment 4 the stride is 12; the packed copy drops the 3 padding bytes
  // from each row. An alignment of 0 or less is treated as 1.
  const size_t stride = (row + align - 1) / align * align;
  const auto* in = static_cast<const uint8_t*>(pixels);
  std::vector<uint8_t> packed(row * size_t(height));
  for (size_t y = 0; y < size_t(height); ++y) {
    std::memcpy(&packed[y * row], in + y * stride, row);
  }
  uploads.push_back(std::move(packed));
}

// The fixed arguments are recorded first, then up to `count` pointed-to values; a null `values`
// records only the fixed arguments.
void RecordingGlApi::Record(const char* name, std::initializer_list<double> args,
                            const GLfloat* values, size_t count) {
  GlCall call{name, args};
  for (size_t i = 0; values && i < count; ++i) call.args.push_back(values[i]);
  calls.push_back(std::move(call));
}

GLuint RecordingGlApi::CreateProgramObject() {
  Record("CreateProgramObject", {});
  // A 0 in refusedObjects refuses the program. A refused creation returns 0 and does not advance
  // m_nextObject.
  if (refusedObjects.count(0)) return 0;
  liveObjects[m_nextObject] = 0;
  return m_nextObject++;
}

GLuint RecordingGlApi::CreateShaderObject(GLenum type) {
  Record("CreateShaderObject", {double(type)});
  // Refusal is looked up by shader type. An accepted object takes the next name and remembers its
  // type as its kind.
  if (refusedObjects.count(type)) return 0;
  liveObjects[m_nextObject] = type;
  return m_nextObject++;
}

void RecordingGlApi::ShaderSource(GLuint shader, const char* text, GLint length) {
  Record("ShaderSource", {double(shader), double(length)});
  // A negative length stores an empty source.
  shaderSources[shader].assign(text, size_t(length < 0 ? 0 : length));
}

void RecordingGlApi::GetObjectParameteriv(GLuint object, GLenum pname, GLint* params) {
  const auto it = liveObjects.find(object);
  // An unknown object gets kind 0, the same as a program. The compile status is 0 when the kind is
  // in failingCompiles, the link status follows failLink for any object, and any other pname reads
  // as 0.
  const GLenum kind = it == liveObjects.end() ? 0 : it->second;
  if (pname == GL_OBJECT_COMPILE_STATUS_ARB) {
    *params = failingCompiles.count(kind) ? 0 : 1;
  } else if (pname == GL_OBJECT_LINK_STATUS_ARB) {
    *params = failLink ? 0 : 1;
  } else {
    *params = 0;
  }
}

void RecordingGlApi::GetInfoLog(GLuint object, GLsizei max_length, GLsizei* length, char* log) {
  const auto it = liveObjects.find(object);
  const auto text = infoLogs.find(it == liveObjects.end() ? 0 : it->second);
  const std::string found = text == infoLogs.end() ? std::string() : text->second;
  // The log is looked up by kind and copied up to max_length - 1 characters plus a terminator. For
  // example, "abcdef" with max_length 4 writes "abc" and sets length to 3; a max_length of 0
  // writes nothing and reports 0.
  const size_t n = max_length > 0 ? std::min(found.size(), size_t(max_length - 1)) : 0;
  if (max_length > 0) {
    std::memcpy(log, found.data(), n);
    log[n] = 0;
  }
  if (length) *length = GLsizei(n);
}

void RecordingGlApi::DeleteObject(GLuint object) {
  Record("DeleteObject", {double(object)});
  // Queries on the erased name then see kind 0; the name is not handed out again, because
  // m_nextObject only grows.
  liveObjects.erase(object);
}

GLint RecordingGlApi::GetUniformLocation(GLuint program, const char* name) {
  Record("GetUniformLocation", {double(program)});
  // Only the program is recorded. The location comes from uniformLocations by name alone, whatever
  // the program, and is -1 when the name is absent.
  const auto it = uniformLocations.find(name);
  return it == uniformLocations.end() ? -1 : it->second;
}

}  // namespace zy
