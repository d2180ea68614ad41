// AddLightModifier: a light carried by an entity. The entity pass places it
// at the entity every frame and adds it to that frame's lights.
//   AddLightModifier(entity, visual, node, r, g, b [, range])
// Visual and node empty: the entity's own light (lights on nodes come with
// the node modifiers). Range 0 (the default) makes a directional light
// shining from the entity's position towards the origin, like a sun; above
// 0 a point light fading out over that range. The light's ambient part is
// a quarter of its colour.
#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_command_support.hpp"

namespace zy {
namespace {

constexpr float kAmbientShare = 0.25f;

std::unique_ptr<ZyLight> MakeEntityLight(const float rgb[3], float range, uint32_t now_ms) {
  auto light = std::make_unique<ZyLight>(now_ms);
  light->position = {0.0f, 0.0f, 0.0f, range > 0.0f ? 1.0f : 0.0f};
  light->range = range;
  light->material.SetDiffuse(rgb[0], rgb[1], rgb[2], 1.0f);
  light->material.SetEmission(rgb[0] * kAmbientShare, rgb[1] * kAmbientShare,
                              rgb[2] * kAmbientShare, 1.0f);
  light->material.UpdateEffectiveColor(now_ms);
  return light;
}

void AddLightModifier(const EntityCommandContext& context, const CommandCall& call) {
  if (call.Count() != 6 && call.Count() != 7) {
    LogLineNumber(u"AddLightModifier incorrect parameter count:", call.Count());
    return;
  }
  ZyEntity* entity = EntityArg(context, call, 0, u"AddLightModifier cannot find entity");
  if (!entity) return;
  if (!call.Arg(1).empty() || !call.Arg(2).empty()) {
    LogLinePair(u"AddLightModifier lights on visual nodes are not available yet, entity",
                call.Arg(0));
    return;
  }
  float rgb[3];
  if (!FiniteArgs(call, 3, 3, rgb)) return;
  float range = 0.0f;
  if (call.Count() == 7) {
    const std::optional<float> given = FiniteArg(call, 6);
    if (!given) return;
    if (*given < 0.0f) {
      LogLinePair(u"AddLightModifier range must not be negative", call.Arg(6));
      return;
    }
    range = *given;
  }
  entity->lights.push_back(MakeEntityLight(rgb, range, context.nowMs()));
}

}  // namespace

void RegisterEntityLightCommands(ZyCommandProcessor& commands, const EntityContextPtr& context) {
  RegisterEntityHandlers(commands, context, {{u"AddLightModifier", AddLightModifier}});
}

}  // namespace zy
