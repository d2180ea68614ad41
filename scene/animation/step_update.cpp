// Speed triggers and animation managers on the physics step.
#include "scene/animation/step_update.hpp"

#include "scene/animation/entity_animation.hpp"
#include "scene/animation/entity_pose.hpp"
#include "scene/modifier/speed_trigger.hpp"

namespace zy {
namespace {

// Evaluates each speed-trigger modifier of the list at the entity's position and clock, and posts
// its script only when the trigger fires and a postScript handler is set.
void RunSpeedTriggersOf(ModifierList& list, Point3 at, uint32_t clock_ms,
                        const ModifierEffects& effects) {
  for (ZyModifier& modifier : list.Items()) {
    auto* trigger = std::get_if<SpeedTriggerData>(&modifier.data);
    // The entry is used only when both its kind and the data it holds are a speed trigger.
    if (modifier.kind != kModifierScriptSpeedTrigger || !trigger) continue;
    if (EvaluateSpeedTrigger(*trigger, at, clock_ms) && effects.postScript) {
      effects.postScript(trigger->script);
    }
  }
}

}  // namespace

// The entity's own modifiers come first, then every node of every bound instance; all of them are
// evaluated at the entity's position.
void RunSpeedTriggers(ZyEntity& entity, uint32_t clock_ms, const ModifierEffects& effects) {
  const Point3 at = entity.Position();
  if (ZyEntityAnimation* own = entity.Animation()) {
    RunSpeedTriggersOf(own->Modifiers(), at, clock_ms, effects);
  }
  for (ZyBoundVisual& bound : entity.Visuals()) {
    if (!bound.instance) continue;
    for (const auto& node : bound.instance->Nodes()) {
      if (ZyNodeAnimation* animation = node->Animation()) {
        RunSpeedTriggersOf(animation->Modifiers(), at, clock_ms, effects);
      }
    }
  }
}

void UpdateAnimationManagers(ZyEntity& entity, uint32_t clock_ms) {
  ZyEntityAnimation* own = entity.Animation();
  // An entity that has no animation has no managers to run.
  if (!own) return;
  for (const auto& manager : own->Managers()) {
    ZyBoundVisual* bound = entity.FindVisual(manager->Visual());
    // A manager whose visual is not bound, or has no instance, is skipped for this step.
    if (!bound || !bound->instance) continue;
    ZyVisual& visual = *bound->instance;
    // The player captures the visual by reference and is only valid during this Update call. It
    // leaves the weight at 1 and fades out what already plays.
    const VisualPlayer play = [&visual](const std::u16string& name, bool loop, uint32_t fade_ms,
                                        const std::u16string& next) {
      PlayOptions options;
      options.loop = loop;
      options.fadeMs = fade_ms;
      options.next = next;
      return PlayOnVisual(visual, name, options);
    };
    manager->Update(entity.body, entity.Matrix(), clock_ms, play);
  }
}

}  // namespace zy
