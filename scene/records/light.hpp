// ZyLight: a fixed-function light. Its material carries its colours (the
// effective diffuse lights diffuse and specular, the effective emission the
// ambient); world objects, light modifiers and the state manager's default
// lights own one each.
#pragma once

#include <array>
#include <cstdint>

#include "assets/file_io.hpp"
#include "base/matrix4.hpp"
#include "scene/records/material.hpp"

namespace zy {

// Flicker values kept with every light; the light commit gives them effect.
struct LightFlicker {
  float amount = 0.7f;
  float phase = 0.0f;
  uint32_t periodMs = 200;
  uint32_t startMs = 0;
};

class ZyLight : public ZyFileIO {
 public:
  explicit ZyLight(uint32_t now_ms = 0);
  ~ZyLight() override;
  bool Serialize(ZyFileIO& file) override;

  std::array<float, 4> position;  // w = 0: a directional light
  std::array<float, 4> spotDirection{};
  float spotCutoff = 180.0f;  // degrees; 180: no spot
  float range = 9000000.0f;   // above 0: attenuated
  ZyMaterial material;
  int32_t enabled = 1;
  int32_t kind = 1;  // orders the light commit
  uint32_t lastCommittedFrame = 0;
  LightFlicker flicker;
  Matrix4 matrix = kIdentityMatrix4;

 private:
  bool SerializePlacement(ZyFileIO& file);
  bool ReadOldVersion(ZyFileIO& file, int32_t version);
};

}  // namespace zy
