// Targets and keyword arguments of the modifier commands.
#include "scene/modifier/modifier_command_support.hpp"

#include "platform/log.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/animation/node_animation.hpp"
#include "scene/records/upper_key.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// Builds "ProcessPendingCommands-CMD_" plus the command name plus `what`, the prefix every target
// miss logs.
std::u16string TargetMessage(const CommandCall& call, std::u16string_view what) {
  return u"ProcessPendingCommands-CMD_" + std::u16string(call.Name()) + std::u16string(what);
}

}  // namespace

bool NamesPuid(const CommandCall& call) {
  // UpperKey makes the test case-blind, so a name such as AddScaleModByPuid matches.
  const std::u16string key = UpperKey(call.Name());
  return key.size() >= 4 && key.ends_with(u"PUID");
}

ZyEntity* EntityOrPuidArg(const EntityCommandContext& context, const CommandCall& call,
                          std::u16string_view missing) {
  // The lookup kind comes from the command's name, not from the argument text.
  if (!NamesPuid(call)) return EntityArg(context, call, 0, missing);
  return PuidEntityArg(context, call, 0, missing, missing);
}

std::optional<NodeTarget> FindNodeTarget(const EntityCommandContext& context,
                                         const CommandCall& call) {
  NodeTarget target;
  target.entity = EntityOrPuidArg(context, call, TargetMessage(call, u" cannot find entity"));
  if (!target.entity) return std::nullopt;
  // With both visual and node empty, the target is the entity alone, with bound and node left
  // null.
  if (call.Arg(1).empty() && call.Arg(2).empty()) return target;
  target.bound = target.entity->FindVisual(call.Arg(1));
  // A visual that is found but has no instance is refused like a missing one.
  if (!target.bound || !target.bound->instance) {
    LogLinePair(TargetMessage(call, u" cannot find parent visual"), call.Arg(1));
    return std::nullopt;
  }
  target.node = target.bound->instance->FindNode(call.Arg(2));
  if (!target.node) {
    LogLinePair(TargetMessage(call, u" cannot find node link"), call.Arg(2));
    return std::nullopt;
  }
  return target;
}

ModifierList& TargetModifiers(const NodeTarget& target) {
  // When a node was named, its animation's modifiers are used; otherwise the entity's.
  if (target.node) return target.node->EnsureAnimation().Modifiers();
  return target.entity->EnsureAnimation().Modifiers();
}

std::optional<int32_t> KeywordArg(const CommandCall& call, int index, KeywordMap map,
                                  std::u16string_view zero_name, int32_t count) {
  const std::u16string& text = call.Arg(index);
  int32_t value = 0;
  // Numeric text is taken as the number itself. Otherwise LookupKeyword returns 0 both for a miss
  // and for the first keyword, so a 0 is accepted only when the text, upper-cased, equals
  // zero_name. Example: "TRANSFORM" gives 0 and is accepted; "BOGUS" gives 0 and is refused.
  if (IsNumericText(text)) {
    value = ToInt(text);
  } else {
    value = call.Processor().LookupKeyword(map, text);
    if (value == 0 && UpperKey(text) != zero_name) return std::nullopt;
  }
  // The value must lie in [0, count); with count 17, "17" is refused.
  if (value < 0 || value >= count) return std::nullopt;
  return value;
}

}  // namespace zy
