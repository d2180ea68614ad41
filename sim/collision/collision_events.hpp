// Which collision event a contact fires: the first event of the list whose
// filter takes the contact, if its repeat rule lets it fire now.
//
// Filters: ALL any contact, BYTYPE the other entity's type, BYNAME the
// other entity's name (exactly), BYID the world object's identifier.
// Repeat rules: REPEAT_NONE fires once in the event's life, REPEAT_TIME
// again once the repeat value (ms) has passed since it last fired,
// REPEAT_DIFF_ID again for a contact with another entity or world object
// than the last one, REPEAT_ALWAYS on every new contact. Unknown modes act
// as REPEAT_NONE.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/entity/entity.hpp"

namespace zy {

struct CollisionContactInfo {
  const ZyEntity* other = nullptr;  // entity contacts
  int32_t worldId = 0;              // world contacts
  uint32_t nowMs = 0;
};

// The event to fire (its repeat state updated as fired), or nullptr.
ZyCollisionEvent* TakeCollisionEvent(std::vector<ZyCollisionEvent>& events,
                                     const CollisionContactInfo& contact);

}  // namespace zy
