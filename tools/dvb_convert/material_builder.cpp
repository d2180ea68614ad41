// Material colours and the base-colour texture reference.
#include "tools/dvb_convert/material_builder.hpp"

#include <algorithm>

namespace zy {
namespace {

// The largest specular exponent fixed-function lighting accepts.
constexpr float kMaxShininess = 128.0f;

// Get returns AI_SUCCESS only when the key is present and readable; an absent key gives nullopt so
// the caller can fall back.
std::optional<aiColor4D> ColourOf(const aiMaterial& m, const char* key, unsigned type, unsigned index) {
  aiColor4D colour;
  if (m.Get(key, type, index, colour) != AI_SUCCESS) return std::nullopt;
  return colour;
}

std::optional<float> FloatOf(const aiMaterial& m, const char* key, unsigned type, unsigned index) {
  float value = 0.0f;
  if (m.Get(key, type, index, value) != AI_SUCCESS) return std::nullopt;
  return value;
}

// Tries the base colour (glTF) first, then the diffuse colour (OBJ), then opaque white. An opacity
// value then replaces alpha, and the result is clamped to 0..1.
aiColor4D BaseColour(const aiMaterial& m) {
  std::optional<aiColor4D> colour = ColourOf(m, AI_MATKEY_BASE_COLOR);
  if (!colour) colour = ColourOf(m, AI_MATKEY_COLOR_DIFFUSE);
  aiColor4D base = colour.value_or(aiColor4D(1.0f, 1.0f, 1.0f, 1.0f));
  // OBJ keeps its "d" apart from the colour; glTF repeats the colour's alpha.
  if (const std::optional<float> opacity = FloatOf(m, AI_MATKEY_OPACITY)) base.a = *opacity;
  base.a = std::clamp(base.a, 0.0f, 1.0f);
  return base;
}

}  // namespace

// Ambient repeats diffuse. Specular and shininess are set only when the material has a specular
// colour, and shininess is clamped, so 500 becomes 128. Emission gets alpha 0. Any alpha below 1,
// such as OBJ "d 0.5", switches the material to alpha blending.
void SetMaterialColours(const aiMaterial& source, ZyMaterial& target) {
  const aiColor4D base = BaseColour(source);
  target.SetDiffuse(base.r, base.g, base.b, base.a);
  target.SetAmbient(base.r, base.g, base.b, base.a);
  if (const auto specular = ColourOf(source, AI_MATKEY_COLOR_SPECULAR)) {
    target.SetSpecular(specular->r, specular->g, specular->b, 1.0f);
    target.color.shininess =
        std::clamp(FloatOf(source, AI_MATKEY_SHININESS).value_or(0.0f), 0.0f, kMaxShininess);
  }
  if (const auto emission = ColourOf(source, AI_MATKEY_COLOR_EMISSIVE)) {
    target.SetEmission(emission->r, emission->g, emission->b, 0.0f);
  }
  if (base.a < 1.0f) target.color.blendMode = kBlendModeAlpha;
}

// Base colour is tried before diffuse, and only the first texture of each type is read; empty
// paths are skipped.
std::optional<std::string> BaseColourTexture(const aiMaterial& source) {
  for (aiTextureType type : {aiTextureType_BASE_COLOR, aiTextureType_DIFFUSE}) {
    aiString path;
    if (source.GetTextureCount(type) > 0 && source.GetTexture(type, 0, &path) == AI_SUCCESS &&
        path.length > 0) {
      return std::string(path.C_Str());
    }
  }
  return std::nullopt;
}

}  // namespace zy
