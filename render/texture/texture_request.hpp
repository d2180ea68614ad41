// What a texture load asks for: the image name (joined to the texture path),
// an optional alias to file it under, and how to create it.
#pragma once

#include <string>

namespace zy {

struct TextureRequest {
  std::u16string name;
  std::u16string alias;  // files the texture under this name instead
  bool compress = true;
  float anisotropy = 0.0f;
  int mipLevels = 10;
  bool createNow = true;  // false: decode now, create on a later tick
  bool clamp = false;

  const std::u16string& Key() const { return alias.empty() ? name : alias; }
};

}  // namespace zy
