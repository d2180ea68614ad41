// Placeholder sets of collision event scripts and the hit quadrant.
#include "scene/entity/event_placeholders.hpp"

#include <cmath>

#include "platform/text.hpp"

namespace zy {

// The axes are the rows of the rotation, so the local coordinates of a
// world direction are its projections on them.
char16_t HitQuadrant(const Matrix4& entity_matrix, Vector3 world_direction) {
  // Rows 0 and 2 give the entity's x and z axes; y is not needed because only x and z decide the
  // quadrant.
  const float x = Dot(world_direction, {entity_matrix[0], entity_matrix[1], entity_matrix[2]});
  const float z = Dot(world_direction, {entity_matrix[8], entity_matrix[9], entity_matrix[10]});
  // Ties go sideways: with x = 1 and z = 1 neither strict test holds, so the result is L.
  if (z > std::fabs(x)) return u'F';
  if (z < -std::fabs(x)) return u'B';
  return x > 0.0f ? u'L' : u'R';
}

std::vector<Placeholder> EntityCollisionPlaceholders(int kind, const ZyEntity& self,
                                                     const ZyEntity* other,
                                                     std::u16string_view collider_id,
                                                     Vector3 hit_direction) {
  std::vector<Placeholder> placeholders{{u"$TYPE", FormatInt(kind)}, {u"$THIS", self.Name()}};
  // Without another entity, only the two placeholders about this entity are supplied.
  if (!other) return placeholders;
  placeholders.push_back({u"$PUID", FormatUnsigned(other->Puid())});
  placeholders.push_back({u"$NAME", other->Name()});
  placeholders.push_back({u"$CUID", std::u16string(collider_id)});
  // The quadrant is measured in the other entity's axes, not this entity's.
  placeholders.push_back({u"$QUAD", std::u16string(1, HitQuadrant(other->Matrix(), hit_direction))});
  return placeholders;
}

std::vector<Placeholder> WorldCollisionPlaceholders(std::u16string object_id, int kind,
                                                    Vector3 position) {
  // Positions use the %f format, which gives six decimals.
  return {{u"$objectID", std::move(object_id)},
          {u"$cType", FormatInt(kind)},
          {u"$cPosX", FormatDouble("%f", position.x)},
          {u"$cPosY", FormatDouble("%f", position.y)},
          {u"$cPosZ", FormatDouble("%f", position.z)}};
}

}  // namespace zy
