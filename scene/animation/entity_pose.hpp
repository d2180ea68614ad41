// The pose of an entity's bound visuals for one frame (its nodes' frame
// matrices from their playing channels and modifiers), playing animations
// on them, and the per-frame modifiers that follow the posed nodes: lights
// placed at them, script and sound triggers.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "scene/animation/node_animation.hpp"
#include "scene/entity/entity.hpp"
#include "scene/modifier/modifier_effects.hpp"

namespace zy {

// False when the node has no channel of that name.
bool PlayOnNode(ZyNode& node, std::u16string_view name, const PlayOptions& options);
// Plays on every node of the visual; true when any node had the channel.
bool PlayOnVisual(ZyVisual& visual, std::u16string_view name, const PlayOptions& options);

// The animation time of the entity's visuals: frame time - creation time.
uint32_t InstanceTimeMs(const ZyEntity& entity, uint32_t frame_ms);
// Frame matrices of every node that plays or carries something; an entity
// TRANSFORM goes between the root nodes of its own visuals and the entity.
void PoseEntity(ZyEntity& entity, uint32_t frame_ms);

// After the node world matrices are known: every LIGHT of the entity (at
// the entity) and of its nodes (at the node), placed for this frame.
void ForEachModifierLight(ZyEntity& entity, const std::function<void(ZyLight&)>& use);
// Every PARTICLE modifier of the entity's nodes, with the node's world
// matrix (known once the world matrices are updated).
void ForEachNodeParticles(ZyEntity& entity,
                          const std::function<void(ParticleModifierData&, const Matrix4&)>& use);
// SCRIPT_TRIGGER and SOUND_TRIGGER of the entity's nodes for this frame.
void RunFrameTriggers(ZyEntity& entity, uint32_t frame_ms, const ModifierEffects& effects);

}  // namespace zy
