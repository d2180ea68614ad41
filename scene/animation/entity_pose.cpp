// Posing an entity's visuals and running the per-frame modifiers.
#include "scene/animation/entity_pose.hpp"

#include "scene/animation/entity_animation.hpp"
#include "scene/animation/track_sample.hpp"

namespace zy {
namespace {

// The channel's time on its own clock: wrapped when it loops.
uint32_t ChannelTime(const PlayingChannel& playing) {
  // A looping channel wraps: length 1000 and elapsed 2500 give 500; a zero length or a channel
  // that does not loop keeps the raw elapsed time.
  const uint32_t length = ChannelLengthMs(*playing.channel);
  if (playing.loop && length > 0) return playing.elapsedMs % length;
  return playing.elapsedMs;
}

// Tests whether mark lies in (previous, current]; with no previous sample, tests whether current
// has reached mark.
bool Crossed(std::optional<uint32_t> previous, uint32_t current, uint32_t mark) {
  if (!previous) return current >= mark;
  if (current >= *previous) return *previous < mark && mark <= current;
  // After a wrap from 900 to 100, marks 950 and 50 count as crossed and 500 does not.
  return *previous < mark || mark <= current;  // wrapped round a loop
}

void RunScriptTrigger(ScriptTriggerData& data, const ZyNodeAnimation& animation, uint32_t now,
                      const ModifierEffects& effects) {
  bool fire = false;
  // Without an animation the trigger is a one-shot timer that fires once timeMs has passed since
  // addedMs and never again.
  if (data.animation.empty()) {
    fire = !data.fired && now - data.addedMs >= data.timeMs;
    data.fired |= fire;
  } else if (const PlayingChannel* playing = animation.FindPlaying(data.animation)) {
    // Only a started channel advances the last sample, so the trigger waits for its channel to
    // start.
    if (playing->started) {
      const uint32_t time = ChannelTime(*playing);
      fire = Crossed(data.lastElapsedMs, time, data.timeMs);
      data.lastElapsedMs = time;
    }
  } else {
    // Losing the channel drops the last sample, so when the channel plays again a mark it has
    // already passed fires on the first sample.
    data.lastElapsedMs.reset();
  }
  // Without a postScript the firing is dropped, but the trigger's state has already moved on.
  if (fire && effects.postScript) effects.postScript(data.script);
}

bool SoundDue(SoundTriggerData& data, const ZyNodeAnimation& animation, uint32_t now) {
  // Interval 0: once (a pass may run several times in one frame).
  if (data.played && (data.intervalMs == 0 || now - data.lastPlayedMs < data.intervalMs)) {
    return false;
  }
  // Without an animation a looping sound is due whenever the interval allows, and a non-looping
  // one only once.
  if (data.animation.empty()) return data.loop || !data.played;
  const PlayingChannel* playing = animation.FindPlaying(data.animation);
  if (!playing || !playing->started || !playing->playing) return false;
  const uint32_t time = ChannelTime(*playing);
  // The window is checked on the wrapped channel time, with both ends included.
  return data.windowStartMs <= time && time <= data.windowEndMs;
}

void RunSoundTrigger(SoundTriggerData& data, const ZyNodeAnimation& animation, uint32_t now,
                     Point3 at, const ModifierEffects& effects) {
  if (!SoundDue(data, animation, now)) return;
  // The sound is marked played before the effect runs, even without playSound, so the interval
  // counts from now.
  data.played = true;
  data.lastPlayedMs = now;
  if (effects.playSound) effects.playSound(data.sound, at, data.loop);
}

template <typename Visit>
void ForEachNode(ZyEntity& entity, Visit visit) {
  for (ZyBoundVisual& bound : entity.Visuals()) {
    // Every pass below skips bound visuals that have no instance.
    if (!bound.instance) continue;
    for (const auto& node : bound.instance->Nodes()) visit(bound, *node);
  }
}

}  // namespace

bool PlayOnNode(ZyNode& node, std::u16string_view name, const PlayOptions& options) {
  // The channel is checked first so that a node without it is not given animation data.
  if (!node.FindChannel(name)) return false;
  return node.EnsureAnimation().Play(node, name, options);
}

bool PlayOnVisual(ZyVisual& visual, std::u16string_view name, const PlayOptions& options) {
  bool found = false;
  // The |= keeps the loop going, so every node with the channel plays, not just the first.
  for (const auto& node : visual.Nodes()) found |= PlayOnNode(*node, name, options);
  return found;
}

uint32_t InstanceTimeMs(const ZyEntity& entity, uint32_t frame_ms) {
  return frame_ms - entity.CreatedMs();
}

void PoseEntity(ZyEntity& entity, uint32_t frame_ms) {
  const uint32_t now = InstanceTimeMs(entity, frame_ms);
  ZyEntityAnimation* own = entity.Animation();
  const auto* over = own ? own->Modifiers().FindData<TransformModifierData>(kModifierTransform)
                         : nullptr;
  ForEachNode(entity, [&](ZyBoundVisual& bound, ZyNode& node) {
    // A root node has no parent frame and no attachment.
    const bool root = !node.Frame().Parent() && bound.attachment == Attachment::kNone;
    ZyNodeAnimation* animation = node.Animation();
    // Roots get animation data when the entity has a TRANSFORM, so Animate runs and the transform
    // is applied even when nothing is playing.
    if (!animation && root && over) animation = &node.EnsureAnimation();
    if (!animation) return;
    animation->Animate(node, now);
    // The transform is applied after Animate has written the frame matrix from the channels, and
    // only to root nodes.
    if (root && over) node.Frame().matrix = Multiply(node.Frame().matrix, over->matrix);
  });
}

void ForEachModifierLight(ZyEntity& entity, const std::function<void(ZyLight&)>& use) {
  const auto place = [&](ModifierList& list, const Matrix4& world) {
    for (ZyModifier& modifier : list.Items()) {
      auto* data = std::get_if<LightModifierData>(&modifier.data);
      if (modifier.kind != kModifierLight || !data || !data->light) continue;
      ZyLight& light = *data->light;
      light.matrix = world;
      // The position takes the translation elements 12 to 14 and keeps the light's own fourth
      // component.
      light.position = {world[12], world[13], world[14], light.position[3]};
      use(light);
    }
  };
  // Entity lights use the entity matrix, and node lights below use each node's world matrix.
  if (ZyEntityAnimation* own = entity.Animation()) place(own->Modifiers(), entity.Matrix());
  ForEachNode(entity, [&](ZyBoundVisual&, ZyNode& node) {
    if (ZyNodeAnimation* animation = node.Animation()) {
      place(animation->Modifiers(), node.worldMatrix);
    }
  });
}

void ForEachNodeParticles(ZyEntity& entity,
                          const std::function<void(ParticleModifierData&, const Matrix4&)>& use) {
  ForEachNode(entity, [&](ZyBoundVisual&, ZyNode& node) {
    ZyNodeAnimation* animation = node.Animation();
    if (!animation) return;
    for (ZyModifier& modifier : animation->Modifiers().Items()) {
      auto* data = std::get_if<ParticleModifierData>(&modifier.data);
      // Only particle modifiers with copy set are passed on.
      if (data && data->copy) use(*data, node.worldMatrix);
    }
  });
}

void RunFrameTriggers(ZyEntity& entity, uint32_t frame_ms, const ModifierEffects& effects) {
  // Triggers run on the entity's instance time, the same clock PoseEntity uses.
  const uint32_t now = InstanceTimeMs(entity, frame_ms);
  ForEachNode(entity, [&](ZyBoundVisual&, ZyNode& node) {
    ZyNodeAnimation* animation = node.Animation();
    if (!animation) return;
    for (ZyModifier& modifier : animation->Modifiers().Items()) {
      if (auto* script = std::get_if<ScriptTriggerData>(&modifier.data)) {
        RunScriptTrigger(*script, *animation, now, effects);
      } else if (auto* sound = std::get_if<SoundTriggerData>(&modifier.data)) {
        // Sounds play at the node's world position for this frame.
        RunSoundTrigger(*sound, *animation, now, MatrixPosition(node.worldMatrix), effects);
      }
    }
  });
}

}  // namespace zy
