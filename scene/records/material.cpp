// ZyMaterial record, colour setters and the effective colour update.
#include "scene/records/material.hpp"

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

constexpr int32_t kMaterialVersion = 1;

bool SerializeSlot(RecordStream& s, TextureSlot& slot) {
  s.Int(slot.envMode).Int(slot.coordSet).Text(slot.textureName);
  return s.Ok();
}

}  // namespace

ZyMaterial::~ZyMaterial() = default;

bool ZyMaterial::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kMaterialVersion;
  int32_t slot_count = kSlotCount;
  s.Int(version).Record(color).Byte(compressTextures).Count(slot_count).Byte(optionByte2);
  s.Float(fadeStart).Float(fadeEnd);
  const bool ok = s.Ok() && SerializeSlots(file, slot_count);
  if (s.Reading()) UpdateEffectiveColor(m_lastUpdateMs);
  return ok;
}

// Only the first 16 slots are kept. A record may declare more; the
// slots past the sixteenth are read and dropped here, where the original
// reader left them unread and so took their bytes for the fields that follow
// the material (a mesh's buffer mode, a light's enabled flag).
bool ZyMaterial::SerializeSlots(ZyFileIO& file, int32_t count) {
  RecordStream s(file);
  for (int32_t i = 0; i < count && s.Ok(); ++i) {
    TextureSlot dropped;
    SerializeSlot(s, i < kSlotCount ? slots[static_cast<size_t>(i)] : dropped);
  }
  return s.Ok();
}

void ZyMaterial::SetAmbient(float r, float g, float b, float a) {
  color.ambient = {r, g, b, a};
  m_changed = true;
}

void ZyMaterial::SetDiffuse(float r, float g, float b, float a) {
  color.diffuse = {r, g, b, a};
  m_changed = true;
}

void ZyMaterial::SetSpecular(float r, float g, float b, float a) {
  color.specular = {r, g, b, a};
  m_changed = true;
}

void ZyMaterial::SetEmission(float r, float g, float b, float a) {
  color.emission = {r, g, b, a};
  m_changed = true;
}

void ZyMaterial::SetAlphaReference(float reference) {
  color.alphaReference = reference;
  m_effective.alphaReference = reference;
}

void ZyMaterial::StartPulse(const ZyMaterialColor& target, uint32_t period_ms, uint32_t lifetime_ms,
                            uint32_t now_ms, int exponent) {
  m_pulse = MaterialPulse{target, period_ms, lifetime_ms, now_ms, exponent};
}

// When a pulse outlives its lifetime the authored colour comes back at once
// and the material is marked changed, so nothing keeps the last pulse tint.
void ZyMaterial::UpdateEffectiveColor(uint32_t now_ms) {
  m_lastUpdateMs = now_ms;
  if (!HasPulse()) {
    if (m_changed) m_effective = color;
    m_changed = false;
    return;
  }
  if (PulseExpired(*m_pulse, now_ms)) {
    m_pulse.reset();
    m_effective = color;
    m_changed = true;
    return;
  }
  m_effective = PulsedColor(color, *m_pulse, now_ms);
}

}  // namespace zy
