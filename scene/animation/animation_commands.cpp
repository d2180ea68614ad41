// The animation commands: playing channels on a bound visual or one node,
// the animation managers and their overrides, and reading back what plays.
//   SetAnimation(entity, visual, animation, weight [, loop [, ignored]])
//   SetAnimation(..., loop, ignored, node, next [, flags, fade ms])   one node
//   AddAnimationManager(entity, visual, default [, fade ms])
//   AddAnimationManagerEvent(entity, visual, kind, threshold, animation, priority, weight)
//   OvrdAnimManager(entity, visual, animation, duration ms, weight [, loop])
//   DeleteAnimationManager / CancelOvrdAnimation / ResetActiveAnimationPuid(entity, visual)
//   EntityClipAnimations(entity [, visual])    stops what plays, at once
//   NodeAnimationsToDyn(puid, visual, node, dyn)
#include "platform/log.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/animation/entity_pose.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/modifier/modifier_command_support.hpp"

namespace zy {
namespace {

// Bit 0 of the flags in argument 8; no other bit is read here.
constexpr int32_t kPlayFlagKeepOthers = 1;

// Argument layout: 0 entity, 1 visual, 2 animation, 3 weight, 4 loop, 5 ignored, 6 node, 7 next, 8
// flags, 9 fade ms.
std::optional<PlayOptions> PlayArgs(const CommandCall& call) {
  PlayOptions options;
  // Without a weight from argument 3 the options are empty and SetAnimation plays nothing.
  const std::optional<float> weight = FiniteArg(call, 3);
  if (!weight) return std::nullopt;
  options.weight = *weight;
  // Loop defaults to true: with four arguments the animation loops, and from five on it follows
  // the flag in argument 4.
  options.loop = call.Count() < 5 || call.Flag(4);
  if (call.Count() >= 8) options.next = call.Arg(7);
  // Flags and fade are read only together, from ten arguments on; with eight arguments only next
  // is set, and keepOthers and fadeMs keep their PlayOptions defaults.
  if (call.Count() >= 10) {
    options.keepOthers = (call.Int(8) & kPlayFlagKeepOthers) != 0;
    options.fadeMs = call.Unsigned(9);
  }
  return options;
}

void LogAnimationMissing(const CommandCall& call) {
  LogLine(u"SetAnimation cannot find animation on entity:" + call.Arg(0) + u" Animation:" +
          call.Arg(2));
}

void SetAnimation(const EntityCommandContext& context, const CommandCall& call) {
  // The counts accepted are 4, 5, 6, 8, and 10 or more.
  const int count = call.Count();
  if (count < 4) {
    LogLineNumber(u"SetAnimation incorrect parameter count:", count);
    return;
  }
  // Seven arguments would give a node without its next animation, and nine would give flags
  // without a fade, so both are refused with their own message.
  if (count == 7 || count == 9) {
    LogLineNumber(u"SetAnimation incorrect parameter count*:", count);
    return;
  }
  ZyEntity* entity = EntityOrPuidArg(context, call, u"SetAnimation cannot find entity");
  if (!entity) return;
  // Options are parsed after the entity is found, so a bad weight on an unknown entity logs only
  // the entity.
  const std::optional<PlayOptions> options = PlayArgs(call);
  if (!options) return;
  ZyBoundVisual* bound = entity->FindVisual(call.Arg(1));
  bool found = false;
  // A missing visual, instance, node or channel all end in the same animation-missing log.
  if (bound && bound->instance) {
    // From eight arguments the animation plays only on the node named by argument 6; below that it
    // plays on every node of the visual that has the channel.
    if (count >= 8) {
      ZyNode* node = bound->instance->FindNode(call.Arg(6));
      found = node && PlayOnNode(*node, call.Arg(2), *options);
    } else {
      found = PlayOnVisual(*bound->instance, call.Arg(2), *options);
    }
  }
  if (!found) LogAnimationMissing(call);
}

void AddAnimationManager(const EntityCommandContext& context, const CommandCall& call) {
  if (call.Count() < 3) {
    LogLineNumber(u"AddAnimationManager incorrect parameter count:", call.Count());
    return;
  }
  ZyEntity* entity = EntityOrPuidArg(
      context, call, u"ProcessPendingCommands-CMD_AddAnimationManager Cannot find entity");
  if (!entity) return;
  // The visual must already be bound to the entity; the manager is keyed by argument 1, and
  // argument 2 is its default animation.
  if (!entity->FindVisual(call.Arg(1))) {
    LogLine(u"AddAnimationManager function failed param1:" + call.Arg(1) + u" param2:" +
            call.Arg(2));
    return;
  }
  // The fade in argument 3 is optional and falls back to kDefaultFadeMs.
  const uint32_t fade = call.Count() >= 4 ? call.Unsigned(3) : kDefaultFadeMs;
  // EnsureAnimation gives the entity its animation data on first use, and AddManager drops any
  // manager already held for the same visual.
  entity->EnsureAnimation().AddManager(
      std::make_unique<ZyAnimationManager>(call.Arg(1), call.Arg(2), fade));
}

// The manager of argument 1 on the entity of argument 0, or nullptr (logged).
ZyAnimationManager* ManagerArg(const EntityCommandContext& context, const CommandCall& call,
                               std::u16string_view no_entity, std::u16string_view no_manager,
                               bool log_visual) {
  ZyEntity* entity = EntityOrPuidArg(context, call, no_entity);
  if (!entity) return nullptr;
  // An entity without animation data is treated like one without the manager.
  ZyAnimationManager* manager =
      entity->Animation() ? entity->Animation()->FindManager(call.Arg(1)) : nullptr;
  // log_visual picks which argument follows the message: the visual name in argument 1 or the
  // entity in argument 0.
  if (!manager) LogLinePair(no_manager, log_visual ? call.Arg(1) : call.Arg(0));
  return manager;
}

void AddAnimationManagerEvent(const EntityCommandContext& context, const CommandCall& call) {
  if (call.Count() < 7) {
    LogLineNumber(u"ProcessPendingCommands-CMD_AddAnimationManagerEvent incorrect parameter count:",
                  call.Count());
    return;
  }
  ZyAnimationManager* manager = ManagerArg(
      context, call, u"ProcessPendingCommands-CMD_AddAnimationManagerEvent Cannot find entity",
      u"ProcessPendingCommands-CMD_AddAnimationManagerEvent cannot find animation manager for "
      u"visual",
      true);
  if (!manager) return;
  // Argument 2 is a force-kind keyword; arguments 3 to 6 are the threshold, animation, priority
  // and weight.
  const auto kind =
      KeywordArg(call, 2, KeywordMap::kForceKind, u"POS_XAXIS_FORCE", kDefaultAnimEvent + 1);
  float numbers[1];
  if (!kind) {
    LogLinePair(CommandMessage(call, u"unknown event kind"), call.Arg(2));
    return;
  }
  // The threshold in argument 3 must pass FiniteArgs like the weight, otherwise the event is not
  // added.
  if (!FiniteArgs(call, 3, 1, numbers)) return;
  const std::optional<float> weight = FiniteArg(call, 6);
  if (!weight) return;
  // Events are appended, and Choose walks them in this order, so a later event wins a tie of
  // priority.
  manager->AddEvent({*kind, numbers[0], call.Arg(4), call.Int(5), *weight});
}

void OvrdAnimManager(const EntityCommandContext& context, const CommandCall& call) {
  if (call.Count() < 5) {
    LogLineNumber(u"ProcessPendingCommands-CMD_OvrdAnimManager incorrect parameter count:",
                  call.Count());
    return;
  }
  ZyAnimationManager* manager =
      ManagerArg(context, call, u"CMD_OvrdAnimManager cannot find entity",
                 u"CMD_OvrdAnimManager cannot find animation manager on entity", false);
  if (!manager) return;
  // Arguments: 2 animation, 3 duration ms, 4 weight, and 5 an optional loop flag that defaults to
  // true.
  const std::optional<float> weight = FiniteArg(call, 4);
  if (!weight) return;
  AnimationOverride value;
  value.animation = call.Arg(2);
  value.durationMs = call.Unsigned(3);
  value.weight = *weight;
  value.loop = call.Count() < 6 || call.Flag(5);
  // A duration of 0 is stored but never runs, because RunOverride ignores it; sending the running
  // override's animation again changes nothing.
  manager->SetOverride(std::move(value));
}

void DeleteAnimationManager(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = EntityOrPuidArg(context, call, CommandMessage(call, u"cannot find entity"));
  if (!entity) return;
  // Visual names match in any case; missing animation data and a missing manager give the same
  // log.
  if (!entity->Animation() || !entity->Animation()->RemoveManager(call.Arg(1))) {
    LogLinePair(CommandMessage(call, u"cannot find animation manager for visual"), call.Arg(1));
  }
}

void ManagerCall(const EntityCommandContext& context, const CommandCall& call,
                 void (*apply)(ZyAnimationManager&)) {
  if (!call.RequireArgs(2)) return;
  ZyAnimationManager* manager =
      ManagerArg(context, call, CommandMessage(call, u"cannot find entity"),
                 CommandMessage(call, u"cannot find animation manager for visual"), true);
  if (manager) apply(*manager);
}

void CancelOvrdAnimation(const EntityCommandContext& context, const CommandCall& call) {
  // Only the override goes: the animation it set stays current until a differing choice has held
  // for more than kManagerSwitchSteps updates.
  ManagerCall(context, call, [](ZyAnimationManager& m) { m.CancelOverride(); });
}

void ResetActiveAnimation(const EntityCommandContext& context, const CommandCall& call) {
  // With the current animation cleared and the counter at 0, a non-empty choice plays only after
  // six updates in a row differ from the empty current.
  ManagerCall(context, call, [](ZyAnimationManager& m) { m.ResetCurrent(); });
}

void EntityClipAnimations(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  ZyEntity* entity = EntityOrPuidArg(context, call, CommandMessage(call, u"cannot find entity"));
  if (!entity) return;
  for (ZyBoundVisual& bound : entity->Visuals()) {
    if (!bound.instance) continue;
    // An empty or absent argument 1 stops every visual; otherwise only the bound visual that
    // FindVisual returns for that name is stopped.
    if (call.Count() >= 2 && !call.Arg(1).empty() &&
        &bound != entity->FindVisual(call.Arg(1))) {
      continue;
    }
    for (const auto& node : bound.instance->Nodes()) {
      // Nodes without animation data are skipped.
      if (ZyNodeAnimation* animation = node->Animation()) animation->StopAll();
    }
  }
}

// The names joined by "|", in play order.
void NodeAnimationsToDyn(const EntityCommandContext& context, const CommandCall& call) {
  // Arguments: 0 the entity's PUID, 1 the visual, 2 the node, 3 the id that SetValue writes to.
  if (!call.RequireArgs(4)) return;
  // A missing entity and a missing node log the same message.
  ZyEntity* entity = PuidEntityArg(context, call, 0, u"NodeAnimationsToDyn -cannot find node",
                                   u"NodeAnimationsToDyn -cannot find node");
  if (!entity) return;
  ZyBoundVisual* bound = entity->FindVisual(call.Arg(1));
  ZyNode* node = bound && bound->instance ? bound->instance->FindNode(call.Arg(2)) : nullptr;
  if (!node) {
    LogLinePair(u"NodeAnimationsToDyn -cannot find node", call.Arg(2));
    return;
  }
  std::u16string names;
  if (const ZyNodeAnimation* animation = node->Animation()) {
    for (const PlayingChannel& playing : animation->Channels()) {
      // Stopped channels are left out; with walk and wave playing the value is walk|wave, and with
      // none it is empty.
      if (!playing.playing) continue;
      if (!names.empty()) names += u'|';
      names += playing.channel->name;
    }
  }
  // The empty string is still written when nothing plays, so the old value is replaced rather than
  // kept.
  if (!CommandValues(call).SetValue(call.Arg(3), names)) {
    LogLinePair(u"NodeAnimationsToDyn -SetValue cannot find id", call.Arg(3));
  }
}

}  // namespace

void RegisterAnimationCommands(ZyCommandProcessor& commands, const EntityContextPtr& context) {
  // The by-PUID names share the handler of their plain command, so both forms take the same
  // arguments.
  RegisterEntityHandlers(commands, context,
                         {{u"SetAnimation", SetAnimation},
                          {u"SetAnimationByPuid", SetAnimation},
                          {u"AddAnimationManager", AddAnimationManager},
                          {u"AddAnimManagerByPUID", AddAnimationManager},
                          {u"AddAnimationManagerEvent", AddAnimationManagerEvent},
                          {u"AddAnimManagerEventByPuid", AddAnimationManagerEvent},
                          {u"OvrdAnimManager", OvrdAnimManager},
                          {u"OvrdAnimManagerPuid", OvrdAnimManager},
                          {u"DeleteAnimationManager", DeleteAnimationManager},
                          {u"DeleteAnimManagerByPUID", DeleteAnimationManager},
                          {u"CancelOvrdAnimation", CancelOvrdAnimation},
                          {u"CancelOvrdAnimByPuid", CancelOvrdAnimation},
                          {u"ResetActiveAnimationPuid", ResetActiveAnimation},
                          {u"EntityClipAnimations", EntityClipAnimations},
                          {u"NodeAnimationsToDyn", NodeAnimationsToDyn}});
}

}  // namespace zy
