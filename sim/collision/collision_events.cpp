// Collision event filters and repeat rules.
#include "sim/collision/collision_events.hpp"

namespace zy {
namespace {

bool CollisionFilterTakes(const ZyCollisionEvent& event, const CollisionContactInfo& contact) {
  switch (event.filter) {
    // The by-type and by-name filters need an entity contact, and the by-id filter needs a world
    // contact. Any other filter value, including ALL, takes every contact.
    case kColFilterByType: return contact.other && contact.other->Type() == event.filterValue;
    case kColFilterByName: return contact.other && contact.other->Name() == event.filterName;
    case kColFilterById: return !contact.other && contact.worldId == event.filterValue;
    default: return true;
  }
}

bool CollisionRepeatAllows(const ZyCollisionEvent& event, int64_t contact_id, uint32_t now_ms) {
  // An event that has never fired is always allowed, whatever its mode.
  if (!event.fired) return true;
  switch (event.repeatMode) {
    case kColRepeatAlways: return true;
    case kColRepeatTime:
      // The unsigned subtraction survives the millisecond clock wrapping. For example, a last fire
      // at 4294967000 and a current time of 200 give 496. A negative repeat value never lets the
      // event fire again.
      return event.repeatValue >= 0 && now_ms - event.lastFiredMs >= static_cast<uint32_t>(event.repeatValue);
    case kColRepeatDiffId: return contact_id != event.lastContactId;
    default: return false;
  }
}

}  // namespace

ZyCollisionEvent* TakeCollisionEvent(std::vector<ZyCollisionEvent>& events,
                                     const CollisionContactInfo& contact) {
  // Entity uids and world ids share one number space for the different-id rule.
  const int64_t contact_id = contact.other ? static_cast<int64_t>(contact.other->Uid())
                                           : static_cast<int64_t>(contact.worldId);
  for (ZyCollisionEvent& event : events) {
    if (!CollisionFilterTakes(event, contact)) continue;
    // Only the first event whose filter takes the contact is considered. If its repeat rule
    // refuses, no later event in the list is tried.
    if (!CollisionRepeatAllows(event, contact_id, contact.nowMs)) return nullptr;
    event.fired = true;
    event.lastFiredMs = contact.nowMs;
    event.lastContactId = contact_id;
    return &event;
  }
  return nullptr;
}

}  // namespace zy
