// ZyMaterialColor record (component-major: the red of all four colours,
// then the green...) and its presets.
#include "scene/records/material_color.hpp"

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {
// A read overwrites this with the stored version; the same layout is read whatever its value.
constexpr int32_t kColorVersion = 1;
}

ZyMaterialColor::~ZyMaterialColor() = default;

bool ZyMaterialColor::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kColorVersion;
  s.Int(version);
  for (size_t c = 0; c < 4; ++c)
    s.Float(ambient[c]).Float(diffuse[c]).Float(specular[c]).Float(emission[c]);
  // alphaReference is not in the record, so a read keeps the value this colour already had.
  s.Float(shininess).Int(blendMode);
  return s.Ok();
}

ZyMaterialColor ZyMaterialColor::Preset(int kind) {
  ZyMaterialColor color;
  // Any other kind returns the default values: white ambient and diffuse, black specular and
  // emission, blend none.
  if (kind != 0 && kind != 1) return color;
  color.ambient = {0.0f, 0.0f, 0.0f, 0.0f};
  color.diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
  color.specular = {0.0f, 0.0f, 0.0f, 0.0f};
  color.emission = {1.0f, 1.0f, 1.0f, 1.0f};
  // Kind 0 gives kBlendModeAdd (2), kind 1 gives kBlendModeAlpha (1).
  color.blendMode = kind == 0 ? kBlendModeAdd : kBlendModeAlpha;
  return color;
}

}  // namespace zy
