// The entity pass of the default frame and of the scene events.
#include "render/frame/entity_pass.hpp"

#include "base/vector3.hpp"
#include "render/frame/scene_queue.hpp"
#include "render/frame/view_info.hpp"
#include "render/particles/particle_batch_queue.hpp"
#include "scene/animation/entity_pose.hpp"
#include "scene/entity/entity_transforms.hpp"
#include "scene/entity/entity_world.hpp"

namespace zy {

EntityPass::EntityPass(ZyEntityWorld& entities, FrameClock frame_ms)
    : m_entities(entities), m_frameMs(std::move(frame_ms)) {}

// A radius that is zero, negative or not a number never culls, because the test is written as
// not-greater-than-zero. Otherwise the entity is skipped once its distance from the viewer exceeds
// the radius.
bool OutsidePopOutRadius(const ZyEntity& entity, const ViewInfo& view) {
  if (!(entity.popOutRadius > 0.0f)) return false;
  return Length(entity.Position() - view.position) > entity.popOutRadius;
}

void EntityPass::QueueForView(SceneQueue& queue, const ViewInfo& view) {
  // The world lock is held across the expiry sweep and the whole walk. SetVisualRenderFilter takes
  // the same lock, so a filter change never lands partway through queueing.
  auto lock = m_entities.Lock();
  // Without a clock the frame time is 0, and that one value is used for expiry, posing, triggers
  // and particles.
  const uint32_t frame_ms = m_frameMs ? m_frameMs() : 0;
  m_entities.DeleteExpired(frame_ms);
  m_entities.ForEachOfType(ZyEntity::kDefaultType,
                           [&](ZyEntity& entity) { QueueEntity(entity, queue, view, frame_ms); });
}

void EntityPass::QueueEntity(ZyEntity& entity, SceneQueue& queue, const ViewInfo& view,
                             uint32_t frame_ms) {
  if (OutsidePopOutRadius(entity, view)) return;
  PoseEntity(entity, frame_ms);
  UpdateVisualWorldMatrices(entity, view.camera);
  ForEachModifierLight(entity, [&](ZyLight& light) { queue.Lights().Add(light); });
  RunFrameTriggers(entity, frame_ms, m_effects);
  if (m_particles) {
    ForEachNodeParticles(entity, [&](ParticleModifierData& data, const Matrix4& world) {
      DrawNodeParticles(queue, data, world, *m_particles, frame_ms);
    });
  }
  // Bound visuals without an instance, or with the render filter on, are not queued. The filter
  // stays until SetVisualRenderFilter changes it.
  for (const ZyBoundVisual& bound : entity.Visuals()) {
    if (bound.instance && !bound.renderFilter) queue.QueueVisual(*bound.instance);
  }
}

int EntityPass::SetVisualRenderFilter(std::u16string_view entity, std::u16string_view visual,
                                      bool on) {
  auto lock = m_entities.Lock();
  // Lookup is by entity name, then by visual name on that entity, and the two failures return
  // distinct codes.
  ZyEntity* found = m_entities.FindByName(entity);
  if (!found) return kEntityNotFound;
  ZyBoundVisual* bound = found->FindVisual(visual);
  if (!bound) return kVisualNotBound;
  bound->renderFilter = on;
  return kRenderFilterSet;
}

}  // namespace zy
