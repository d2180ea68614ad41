// EntityPass: the frame renderer's walk over the entities of type 1. For
// each view it removes the entities whose self-delete time has come, skips
// those outside their pop-out radius, poses their bound visuals (playing
// channels and modifiers), places their modifier lights, runs their script
// and sound triggers, draws their particle systems and queues every visual that is not render-filtered.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "render/frame/scene_source.hpp"
#include "scene/modifier/modifier_effects.hpp"

namespace zy {

class ZyEntity;
class ZyEntityWorld;
class ZyParticleSystemDB;

class EntityPass : public EntityRenderSource {
 public:
  static constexpr int kVisualNotBound = 2;
  using FrameClock = std::function<uint32_t()>;

  EntityPass(ZyEntityWorld& entities, FrameClock frame_ms);

  void QueueForView(SceneQueue& queue, const ViewInfo& view) override;
  // Where the script and sound triggers go; none: they do nothing.
  void SetModifierEffects(ModifierEffects effects) { m_effects = std::move(effects); }
  int SetVisualRenderFilter(std::u16string_view entity, std::u16string_view visual,
                            bool on) override;
  // The database the PARTICLE modifiers follow; none: they are not drawn.
  void SetParticles(ZyParticleSystemDB* particles) { m_particles = particles; }

 private:
  void QueueEntity(ZyEntity& entity, SceneQueue& queue, const ViewInfo& view, uint32_t frame_ms);

  ZyEntityWorld& m_entities;
  FrameClock m_frameMs;
  ModifierEffects m_effects;
  ZyParticleSystemDB* m_particles = nullptr;
};

// Outside a pop-out radius above 0 around the viewer.
bool OutsidePopOutRadius(const ZyEntity& entity, const ViewInfo& view);

}  // namespace zy
