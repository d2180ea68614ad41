// ZyTexture: one texture of the texture database, from its decoded pixels
// (kept only until the GL texture exists) to its GL name and settings.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

struct ZyTexture {
  virtual ~ZyTexture() = default;

  std::u16string name;  // the lookup name, compared exactly
  GLuint glName = 0;    // 0 until created
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<uint8_t> pixels;  // channels x width x height; freed once uploaded
  bool compress = false;
  float anisotropy = 0.0f;
  int mipLevels = 0;  // requested, then the highest level actually used
  bool mipmapped = false;
  bool clamp = false;
  bool permanent = false;  // a render target: survives a reinit
  // Loads that found it (the one that made it included); a release below
  // one deletes it.
  int uses = 1;
};

}  // namespace zy
