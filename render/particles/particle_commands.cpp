// Particle system commands:
//   AddParticleToNode(entity, visual, node, system [, position only])
//   DisableParticlesOnNode(entity, visual, node)   live particles finish their lives
//   RemoveParticlesFromNode(entity, visual, node)  gone at once
#include "render/particles/particle_commands.hpp"

#include <optional>

#include "platform/log.hpp"
#include "render/particles/particle_batch_queue.hpp"
#include "scene/animation/node_animation.hpp"
#include "scene/modifier/modifier_command_support.hpp"
#include "scene/modifier/particle_modifier.hpp"
#include "scene/particles/particle_system_db.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

using ParticleContextPtr = std::shared_ptr<const ParticleCommandContext>;

// AddParticleToNode logs its misses without the older handlers' prefix.
ZyNode* AddTargetNode(const EntityCommandContext& entities, const CommandCall& call) {
  // Each of the three lookups (entity, visual, node) logs its own message with the argument it
  // failed on and yields nullptr, so the caller only has to check the result.
  ZyEntity* entity = EntityOrPuidArg(entities, call, u"AddParticleToNode cannot find entity");
  if (!entity) return nullptr;
  ZyBoundVisual* bound = entity->FindVisual(call.Arg(1));
  // A visual found without an instance has no nodes to search, so it counts as missing.
  if (!bound || !bound->instance) {
    LogLinePair(u"AddParticleToNode cannot find parent visual", call.Arg(1));
    return nullptr;
  }
  ZyNode* node = bound->instance->FindNode(call.Arg(2));
  if (!node) LogLinePair(u"AddParticleToNode cannot find node link", call.Arg(2));
  return node;
}

void AddParticleToNode(const ParticleCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(4)) return;
  ZyNode* node = AddTargetNode(*context.entities, call);
  if (!node) return;
  // Without a frame-time callback the copy starts at time 0.
  const uint32_t now = context.entities->frameTimeMs ? context.entities->frameTimeMs() : 0;
  std::unique_ptr<ZyParticleSystemCopy> copy = context.particles->MakeCopy(call.Arg(3), now);
  if (!copy) {
    LogLinePair(u"AddParticleToNode cannot find particle", call.Arg(3));
    return;
  }
  // The position-only flag is set only when a fifth argument is given; otherwise the copy keeps
  // what MakeCopy gave it.
  if (call.Count() > 4) copy->SetPositionOnly(call.Flag(4));
  ParticleModifierData data;
  data.copy = std::move(copy);
  // The copy moves into the modifier data, so the node's modifier list owns it from here; the
  // system name goes along with the PARTICLE kind.
  node->EnsureAnimation().Modifiers().Add(kModifierParticle, std::move(data), call.Arg(3));
}

void DisableParticlesOnNode(const ParticleCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgsOld(3)) return;
  const std::optional<NodeTarget> target = FindNodeTarget(*context.entities, call);
  // Only emission changes here; the modifiers remain in the list, unlike RemoveParticlesFromNode.
  if (target) SetParticlesEmitting(TargetModifiers(*target), false);
}

void RemoveParticlesFromNode(const ParticleCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgsOld(3)) return;
  const std::optional<NodeTarget> target = FindNodeTarget(*context.entities, call);
  if (!target) return;
  ModifierList& list = TargetModifiers(*target);
  // Texture use is given back before RemoveKind destroys the copies, because the release needs the
  // copy; with no texture database the release is skipped.
  if (context.textures) {
    for (ZyModifier& modifier : list.Items()) {
      auto* data = std::get_if<ParticleModifierData>(&modifier.data);
      if (data && data->copy) ReleaseParticleBatchTextures(*data->copy, *context.textures);
    }
  }
  list.RemoveKind(kModifierParticle);
}

using ParticleHandler = void (*)(const ParticleCommandContext&, const CommandCall&);

void RegisterParticleHandler(ZyCommandProcessor& commands, const ParticleContextPtr& context,
                             const char16_t* name, ParticleHandler handler) {
  // The shared context is captured by value in each lambda, so it lives as long as any registered
  // handler.
  commands.RegisterHandler(name, [context, handler](const CommandCall& call) {
    std::optional<WorldGate::Hold> hold;
    // The hold is taken only when a gate exists, and it ends when the optional goes out of scope,
    // after the handler returns.
    if (context->entities->gate) hold.emplace(*context->entities->gate, WorldGate::Phase::kCommand);
    handler(*context, call);
  });
}

}  // namespace

void RegisterParticleCommands(ZyCommandProcessor& commands, ParticleCommandContext context) {
  // One shared copy of the context serves all three handlers.
  const auto shared = std::make_shared<const ParticleCommandContext>(std::move(context));
  RegisterParticleHandler(commands, shared, u"AddParticleToNode", AddParticleToNode);
  RegisterParticleHandler(commands, shared, u"DisableParticlesOnNode", DisableParticlesOnNode);
  RegisterParticleHandler(commands, shared, u"RemoveParticlesFromNode", RemoveParticlesFromNode);
}

}  // namespace zy
