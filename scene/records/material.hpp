// ZyMaterial: the shading of one mesh (or the colours of a light): the
// authored colour, the effective colour the state manager commits (the
// authored one, or a colour pulse in progress), sixteen texture slots and
// the draw options that travel with them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "scene/records/material_color.hpp"
#include "scene/records/material_pulse.hpp"

namespace zy {

inline constexpr int32_t kTextureEnvModulate = 8448;  // GL_MODULATE

struct TextureSlot {
  std::u16string textureName;
  uint32_t glTexture = 0;  // from the texture database when prepared
  int32_t envMode = kTextureEnvModulate;
  int32_t coordSet = -1;  // which coordinate set of the mesh; -1: none
  float lodBias = 0.0f;
};

class ZyMaterial : public ZyFileIO {
 public:
  static constexpr int kSlotCount = 16;

  ZyMaterial() = default;
  ~ZyMaterial() override;
  bool Serialize(ZyFileIO& file) override;

  // Each writes the authored colour and marks the material changed.
  void SetAmbient(float r, float g, float b, float a);
  void SetDiffuse(float r, float g, float b, float a);
  void SetSpecular(float r, float g, float b, float a);
  void SetEmission(float r, float g, float b, float a);
  // The authored and the effective alpha reference at once (a pulse in
  // progress keeps the new value).
  void SetAlphaReference(float reference);

  void StartPulse(const ZyMaterialColor& target, uint32_t period_ms, uint32_t lifetime_ms,
                  uint32_t now_ms, int exponent);
  void StopPulse() { m_pulse.reset(); }
  bool HasPulse() const { return m_pulse.has_value() && m_pulse->periodMs != 0; }
  // Brings the effective colour up to `now` (after reading, and every frame
  // while a pulse runs).
  void UpdateEffectiveColor(uint32_t now_ms);

  const ZyMaterialColor& EffectiveColor() const { return m_effective; }
  bool Changed() const { return m_changed; }
  void MarkChanged() { m_changed = true; }

  ZyMaterialColor color;  // authored
  std::array<TextureSlot, kSlotCount> slots;
  uint8_t compressTextures = 1;
  uint8_t optionByte2 = 0;  // kept for the record; nothing reads it
  bool cullFaces = true;    // not in the record
  float fadeStart = 0.0f;   // world units; both 0: no fade
  float fadeEnd = 0.0f;
  int32_t alphaToCoverage = 0;  // not in the record
  // Set by the world-object commands (SetWldSortHint, SetShadowState*);
  // not in the record.
  int32_t renderOrderHint = 0;
  int8_t shadowState = 0;
  // The shaders this material's meshes are drawn with, in order (names of
  // the renderer's shader database); empty: none. Not in the record.
  std::vector<std::u16string> shaders;

 private:
  bool SerializeSlots(ZyFileIO& file, int32_t count);

  ZyMaterialColor m_effective;
  std::optional<MaterialPulse> m_pulse;
  bool m_changed = true;
  uint32_t m_lastUpdateMs = 0;
};

}  // namespace zy
