// ZyMaterialColor: the fixed-function colours of a material (ambient,
// diffuse, specular, emission), its blend mode and alpha reference. Copies
// are cheap and common (the effective colour, pulse targets, draw items), so
// unlike most records it copies its values (never the archive state).
#pragma once

#include <array>
#include <cstdint>

#include "assets/file_io.hpp"

namespace zy {

using Rgba = std::array<float, 4>;

// Codes of the render device's blend modes that the presets use.
inline constexpr int32_t kBlendModeNone = 0;
inline constexpr int32_t kBlendModeAlpha = 1;
inline constexpr int32_t kBlendModeAdd = 2;

struct MaterialColorValues {
  Rgba ambient{1.0f, 1.0f, 1.0f, 1.0f};
  Rgba diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  Rgba specular{0.0f, 0.0f, 0.0f, 0.0f};
  Rgba emission{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t blendMode = kBlendModeNone;
  float alphaReference = 1.0f;  // not in the record
  float shininess = 0.0f;
};

class ZyMaterialColor : public ZyFileIO, public MaterialColorValues {
 public:
  ZyMaterialColor() = default;
  ZyMaterialColor(const ZyMaterialColor& other) : ZyFileIO(), MaterialColorValues(other) {}
  ZyMaterialColor& operator=(const ZyMaterialColor& other) {
    MaterialColorValues::operator=(other);
    return *this;
  }
  ~ZyMaterialColor() override;
  bool Serialize(ZyFileIO& file) override;

  // Kind 0: additive glow (black but for a white emission, blend ADD);
  // kind 1: the same colours blended by alpha; any other kind: the values
  // of a new colour.
  static ZyMaterialColor Preset(int kind);
};

}  // namespace zy
