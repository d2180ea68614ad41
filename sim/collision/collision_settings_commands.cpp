// Per-entity collision settings.
//
// CollisionSettings(entity, world tests [, entity tests]): 0 makes the
// entity's procedure blind to the world (or to the other entities); both
// start at 1.
// SetDynCollisionModel(entity, value): the collision type read from a
// dynamic value, a type name (BIPED ...) or its number.
#include <string>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_command_support.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "sim/collision/collision_command_support.hpp"

namespace zy {
namespace {

// Highest numeric collision type SetDynCollisionModel accepts; larger numbers are logged and
// ignored.
constexpr int32_t kHighestCollisionType = 14;

// Looks up the entity named by the first argument. On failure it logs the command name with that
// argument and returns null, so each caller only has to return.
ZyEntity* SettingsEntity(const CollisionCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = context.entities->FindByName(call.Arg(0));
  if (!entity) LogLinePair(std::u16string(call.Name()) + u" cannot find entity", call.Arg(0));
  return entity;
}

// Two arguments are required: the entity and the world flag. The entity-tests flag is written only
// when a third argument is present; otherwise testsEntities keeps its current value.
void CollisionSettings(const CollisionCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = SettingsEntity(context, call);
  if (!entity) return;
  entity->collision.testsWorld = call.Flag(1);
  if (call.Count() > 2) entity->collision.testsEntities = call.Flag(2);
}

// True only for a non-empty run of ASCII digits. A sign, space or decimal point makes it false, so
// "-1" is sent to the keyword lookup rather than parsed as a number.
bool IsWholeNumberText(const std::u16string& text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

void SetDynCollisionModel(const CollisionCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = SettingsEntity(context, call);
  if (!entity) return;
  std::u16string text;
  // The second argument is read as a dynamic value. Any result other than kDone logs the request
  // and leaves the model as it was.
  if (CommandValues(call).GetValue(call.Arg(1), text) != DynRead::kDone) {
    LogLinePair(u"SetDynCollisionModel invalid type request", call.Arg(1));
    return;
  }
  if (!IsWholeNumberText(text)) {
    // Non-numeric text is looked up as a physics-model keyword, and the lookup's result is stored
    // without further checks here.
    entity->collision.model = call.Processor().LookupKeyword(KeywordMap::kPhysicsModel, text);
    return;
  }
  const int32_t number = ToInt(text);
  // Only one- or two-digit numbers up to 14 pass. "7" and "14" are accepted, "15" fails the bound,
  // and "007" fails the length check even though ToInt would give 7.
  if (number > kHighestCollisionType || text.size() > 2) {
    LogLinePair(u"SetDynCollisionModel unknown collision type", text);
    return;
  }
  entity->collision.model = number;
}

}  // namespace

// Both handlers are registered through RegisterCollisionHandlers with the same context.
void RegisterCollisionSettingsCommands(ZyCommandProcessor& commands,
                                       const CollisionCommandContext& context) {
  RegisterCollisionHandlers(commands, context,
                            {{u"CollisionSettings", CollisionSettings},
                             {u"SetDynCollisionModel", SetDynCollisionModel}});
}

}  // namespace zy
