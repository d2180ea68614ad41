// The collision event commands and the world objects' collision flag.
//
// AddEntityCollisionEvent(entity, object id, script, repeat mode, repeat value)
// AddEntityCollisionEventByType(entity, object id, type, script, mode, value)
// AddEntityCollisionEventByName(entity, object id, name, script, mode, value)
// AddWorldCollisionEvent(entity, object id, script, mode, value)
// AddWorldCollisionEventByName(entity, object id, world object, script, mode, value)
// DisableCollision(world object) / EnableCollision(world object)
#include <string>

#include "platform/log.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/world/world_data.hpp"
#include "script/command_processor.hpp"
#include "sim/collision/collision_command_support.hpp"

namespace zy {
namespace {

// For a call named DisableCollision and the text "cannot find world object", this gives
// "ProcessPendingCommands-CMD_DisableCollision cannot find world object".
std::u16string OldCommandMessage(const CommandCall& call, std::u16string_view text) {
  return u"ProcessPendingCommands-CMD_" + std::u16string(call.Name()) + u" " + std::u16string(text);
}

// The object named by argument 1 of the entity named by argument 0.
ZyCollisionObject* EventTarget(const CollisionCommandContext& context, const CommandCall& call,
                               int required) {
  // When RequireArgsOld refuses the call, nothing is looked up and nullptr is returned with no
  // further log line.
  if (!call.RequireArgsOld(required)) return nullptr;
  ZyEntity* entity = context.entities->FindByName(call.Arg(0));
  if (!entity) {
    LogLinePair(OldCommandMessage(call, u"cannot find entity"), call.Arg(0));
    return nullptr;
  }
  // Argument 1 is the object's id within this entity's collision list. A missing id is logged, and
  // the null pointer is returned to the caller.
  ZyCollisionObject* object = entity->collision.Find(call.Arg(1));
  if (!object) LogLinePair(OldCommandMessage(call, u"cannot find collision object ID"), call.Arg(1));
  return object;
}

// Script, repeat mode and repeat value from argument `first` on.
ZyCollisionEvent EventFrom(const CommandCall& call, int first, int32_t filter) {
  ZyCollisionEvent event;
  event.script = call.Arg(first);
  event.filter = filter;
  // The repeat mode is read through the kCollisionKind keyword map from its text. A mode that
  // TakeCollisionEvent has no rule for lets the event fire only once.
  event.repeatMode = call.Processor().LookupKeyword(KeywordMap::kCollisionKind, call.Arg(first + 1));
  // With first = 2, arguments 2, 3 and 4 are the script, mode and value, which is why those
  // commands require five arguments. With first = 3 they are 3, 4 and 5, and six arguments are
  // required.
  event.repeatValue = call.Int(first + 2);
  return event;
}

void AddEntityCollisionEvent(const CollisionCommandContext& context, const CommandCall& call) {
  // Five arguments: entity, object id, script, mode and value. Every entity contact passes this
  // filter.
  if (ZyCollisionObject* object = EventTarget(context, call, 5)) {
    object->entityEvents.push_back(EventFrom(call, 2, kColFilterAll));
  }
}

void AddEntityCollisionEventByType(const CollisionCommandContext& context, const CommandCall& call) {
  if (ZyCollisionObject* object = EventTarget(context, call, 6)) {
    // Argument 2 is read as an integer and compared with the other entity's Type() when a contact
    // arrives.
    ZyCollisionEvent event = EventFrom(call, 3, kColFilterByType);
    event.filterValue = call.Int(2);
    object->entityEvents.push_back(std::move(event));
  }
}

void AddEntityCollisionEventByName(const CollisionCommandContext& context, const CommandCall& call) {
  if (ZyCollisionObject* object = EventTarget(context, call, 6)) {
    ZyCollisionEvent event = EventFrom(call, 3, kColFilterByName);
    // The name is compared exactly with the other entity's Name(), so it matches only entity
    // contacts.
    event.filterName = call.Arg(2);
    object->entityEvents.push_back(std::move(event));
  }
}

// This goes on the world list, so it fires for contacts with world objects rather than with
// entities.
void AddWorldCollisionEvent(const CollisionCommandContext& context, const CommandCall& call) {
  if (ZyCollisionObject* object = EventTarget(context, call, 5)) {
    object->worldEvents.push_back(EventFrom(call, 2, kColFilterAll));
  }
}

void AddWorldCollisionEventByName(const CollisionCommandContext& context, const CommandCall& call) {
  ZyCollisionObject* object = EventTarget(context, call, 6);
  if (!object) return;
  // The world object is resolved by name here, and only its id is kept. A later contact matches by
  // that id, not by the name.
  const ZyWorldObject* target = context.world->FindByName(call.Arg(2));
  if (!target) {
    LogLinePair(OldCommandMessage(call, u"cannot find world object by name"), call.Arg(2));
    return;
  }
  // The by-id filter takes only contacts that have no other entity, which means world contacts.
  ZyCollisionEvent event = EventFrom(call, 3, kColFilterById);
  event.filterValue = target->id;
  object->worldEvents.push_back(std::move(event));
}

void SetWorldObjectCollision(const CollisionCommandContext& context, const CommandCall& call,
                             bool enabled) {
  if (!call.RequireArgsOld(1)) return;
  // The flag set here is read by CollisionScene::Enabled. A disabled object is filtered out of the
  // octree ray casts and push-outs.
  ZyWorldObject* object = context.world->FindByName(call.Arg(0));
  if (!object) {
    LogLinePair(OldCommandMessage(call, u"cannot find world object"), call.Arg(0));
    return;
  }
  object->collisionEnabled = enabled;
}

void DisableCollision(const CollisionCommandContext& context, const CommandCall& call) {
  SetWorldObjectCollision(context, call, false);
}

void EnableCollision(const CollisionCommandContext& context, const CommandCall& call) {
  SetWorldObjectCollision(context, call, true);
}

}  // namespace

void RegisterCollisionEventCommands(ZyCommandProcessor& commands,
                                    const CollisionCommandContext& context) {
  // Going through RegisterCollisionHandlers makes each of these commands run inside the world
  // gate's command phase whenever a gate is set.
  RegisterCollisionHandlers(commands, context,
                            {{u"AddEntityCollisionEvent", AddEntityCollisionEvent},
                             {u"AddEntityCollisionEventByType", AddEntityCollisionEventByType},
                             {u"AddEntityCollisionEventByName", AddEntityCollisionEventByName},
                             {u"AddWorldCollisionEvent", AddWorldCollisionEvent},
                             {u"AddWorldCollisionEventByName", AddWorldCollisionEventByName},
                             {u"DisableCollision", DisableCollision},
                             {u"EnableCollision", EnableCollision}});
}

}  // namespace zy
