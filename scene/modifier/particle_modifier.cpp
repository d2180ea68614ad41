// PARTICLE modifier helpers.
#include "scene/modifier/particle_modifier.hpp"

namespace zy {

size_t SetParticlesEmitting(ModifierList& list, bool on) {
  size_t count = 0;
  for (ZyModifier& modifier : list.Items()) {
    auto* data = std::get_if<ParticleModifierData>(&modifier.data);
    // Modifiers of other kinds, and particle modifiers without a copy, are skipped, so the
    // returned count covers only the copies actually switched.
    if (!data || !data->copy) continue;
    data->copy->SetEmitting(on);
    ++count;
  }
  return count;
}

int LiveParticles(const ModifierList& list) {
  int live = 0;
  for (const ZyModifier& modifier : list.Items()) {
    const auto* data = std::get_if<ParticleModifierData>(&modifier.data);
    // LiveCount is the figure from each copy's last update, so this sum does not include particles
    // emitted since then.
    if (data && data->copy) live += data->copy->LiveCount();
  }
  return live;
}

}  // namespace zy
