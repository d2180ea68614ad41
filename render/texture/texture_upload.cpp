// GL texture creation. Rows of RGB pixels are not 4-byte aligned, so the
// unpack alignment is set to 1 before every upload.
#include "render/texture/texture_upload.hpp"

#include <algorithm>

#include "render/gl/gl_state_cache.hpp"

namespace zy {
namespace {

// Creates GL textures through the state cache: each path generates a name, binds it on unit 0,
// sets wrap and filters, allocates or uploads level 0, then unbinds unit 0. For a loaded texture,
// MipLevelCount turns the requested count into the highest level from the halvings of the smaller
// side. That count chooses trilinear or nearest filtering and sets the maximum level; the pixels
// are then uploaded, mipmaps generated and the pixel buffer released. Render-target textures get
// storage only, either as RGBA8 with clamp or as a depth texture set up for comparison.
int Halvings(int size) {
  int count = 0;
  while (size > 1) {
    size /= 2;
    ++count;
  }
  return count;
}

void SetFilters(GlApi& gl, GLint min_filter, GLint mag_filter) {
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter);
}

void SetWrap(GlApi& gl, GLint wrap) {
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GLint InternalFormat(const ZyTexture& texture, bool compressed) {
  if (compressed) return texture.channels == 4 ? GL_COMPRESSED_RGBA : GL_COMPRESSED_RGB;
  return texture.channels == 4 ? GL_RGBA8 : GL_RGB8;
}

// Unit 0 carries the texture while it is being set up; the cache learns of
// both binds, so a later bind of the same name on unit 0 is not skipped.
GLuint GenerateAndBind(GlApi& gl, GlStateCache& cache) {
  GLuint name = 0;
  gl.GenTextures(1, &name);
  cache.BindTexture(0, name);
  return name;
}

}  // namespace

int MipLevelCount(int width, int height, int requested) {
  // Requests of 0 or 1 pass through and negatives become 0, so such a record ends up unmipmapped.
  if (requested <= 1) return std::max(requested, 0);
  // A 1 x 1 image has no halvings, so any request gives 0.
  return std::min(Halvings(std::min(width, height)), requested - 1);
}

void CreateGlTexture(GlApi& gl, GlStateCache& cache, ZyTexture& texture, bool compression) {
  texture.glName = GenerateAndBind(gl, cache);
  if (texture.clamp) SetWrap(gl, GL_CLAMP);
  texture.mipLevels = MipLevelCount(texture.width, texture.height, texture.mipLevels);
  texture.mipmapped = texture.mipLevels > 1;
  if (texture.mipmapped) {
    SetFilters(gl, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
  } else {
    SetFilters(gl, GL_NEAREST, GL_NEAREST);
  }
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.mipmapped ? texture.mipLevels : 0);
  const bool compressed = texture.compress && compression;
  if (compressed) gl.Hint(GL_TEXTURE_COMPRESSION_HINT, GL_NICEST);
  if (texture.anisotropy > 0.0f) {
    gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, texture.anisotropy);
  }
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, InternalFormat(texture, compressed), texture.width,
                texture.height, 0, texture.channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                texture.pixels.data());
  if (texture.mipmapped) gl.GenerateMipmap(GL_TEXTURE_2D);
  // Swapping with an empty vector releases the storage, where clear would keep the capacity.
  std::vector<uint8_t>().swap(texture.pixels);
  cache.BindTexture(0, 0);
}

void CreateRenderTargetTexture(GlApi& gl, GlStateCache& cache, ZyTexture& texture,
                               RenderTextureKind kind, GLint filter) {
  texture.glName = GenerateAndBind(gl, cache);
  // Marked permanent and four-channel whatever the record held before.
  texture.permanent = true;
  texture.channels = 4;
  SetFilters(gl, filter, filter);
  if (kind == RenderTextureKind::kColor) {
    SetWrap(gl, GL_CLAMP);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, nullptr);
  } else {
    SetWrap(gl, GL_CLAMP_TO_EDGE);
    // Depth lookups compare against a reference value and pass where it is less or equal.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, texture.width, texture.height, 0,
                  GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  }
  cache.BindTexture(0, 0);
}

}  // namespace zy
