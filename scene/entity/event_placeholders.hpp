// The placeholders of the scripts that entity events queue (see
// scene/entity/script_placeholders.hpp for the substitution): an entity
// collision event, a world collision event, and the side of an entity a hit
// came from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/entity/entity.hpp"
#include "scene/entity/script_placeholders.hpp"

namespace zy {

// The hit direction in the entity's own axes (x, y, z): "F" when z > |x|,
// "B" when z < -|x|, otherwise "L" when x > 0 and "R" when x <= 0.
char16_t HitQuadrant(const Matrix4& entity_matrix, Vector3 world_direction);

// "$TYPE" the collision kind, "$THIS" this entity's name; with another
// entity also "$PUID", "$NAME", "$CUID" (the identifier of this entity's
// collision object) and "$QUAD" (the side of the other entity the hit
// direction meets, in the other entity's own axes).
std::vector<Placeholder> EntityCollisionPlaceholders(int kind, const ZyEntity& self,
                                                     const ZyEntity* other,
                                                     std::u16string_view collider_id,
                                                     Vector3 hit_direction);

// "$objectID", "$cType", "$cPosX", "$cPosY", "$cPosZ".
std::vector<Placeholder> WorldCollisionPlaceholders(std::u16string object_id, int kind,
                                                    Vector3 position);

}  // namespace zy
