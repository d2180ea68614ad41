// ZyLight record: written as version 3 (placement, material, enabled, kind);
// versions 1 and 2 carried the two colours inline instead of a material.
#include "scene/records/light.hpp"

#include <cmath>

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

constexpr int32_t kLightVersion = 3;

std::array<float, 4> DefaultDirection() {
  const float n = 1.0f / std::sqrt(3.0f);  // (-100, -100, -100) normalised
  return {-n, -n, -n, 0.0f};
}

}  // namespace

// The material starts as the additive-glow preset with a white diffuse and a
// black emission: a white light without ambient.
ZyLight::ZyLight(uint32_t now_ms) : position(DefaultDirection()) {
  material.color = ZyMaterialColor::Preset(0);
  material.SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
  material.SetEmission(0.0f, 0.0f, 0.0f, 1.0f);
  material.UpdateEffectiveColor(now_ms);
  material.MarkChanged();
  flicker.startMs = now_ms;
}

ZyLight::~ZyLight() = default;

bool ZyLight::SerializePlacement(ZyFileIO& file) {
  RecordStream s(file);
  s.Floats(spotDirection).Floats(position).Float(range).Float(spotCutoff);
  return s.Ok();
}

// A version above 3 comes from a newer writer: only the placement, which
// every version shares, is taken from it.
bool ZyLight::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kLightVersion;
  s.Int(version);
  if (!s.Ok()) return false;
  if (s.Reading() && (version == 1 || version == 2)) return ReadOldVersion(file, version);
  if (!SerializePlacement(file)) return false;
  if (s.Reading() && version > kLightVersion) return true;
  s.Record(material).Int(enabled).Int(kind);
  return s.Ok();
}

bool ZyLight::ReadOldVersion(ZyFileIO& file, int32_t version) {
  if (!SerializePlacement(file)) return false;
  RecordStream s(file);
  Rgba diffuse = material.color.diffuse;
  Rgba emission = material.color.emission;
  s.Floats(diffuse).Floats(emission).Int(enabled);
  if (version == 2) s.Int(kind);
  material.SetDiffuse(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
  material.SetEmission(emission[0], emission[1], emission[2], emission[3]);
  return s.Ok();
}

}  // namespace zy
