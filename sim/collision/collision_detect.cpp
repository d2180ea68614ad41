// The modifiers' collision-detect test.
#include "sim/collision/collision_detect.hpp"

#include "platform/text.hpp"
#include "scene/entity/event_placeholders.hpp"

namespace zy {

std::optional<WorldTouch> DetectWorldTouch(const CollisionScene& scene, Point3 previous,
                                           Point3 position, float radius) {
  // The negated comparison also refuses a NaN radius, so a zero, negative or NaN radius never
  // touches anything.
  if (!(radius > 0.0f)) return std::nullopt;
  const std::optional<OctPushOut> push = scene.SpherePushOut(previous, position, radius);
  if (!push) return std::nullopt;
  // owner is the world object the octree pushed the sphere out of. position is where the sphere
  // ended up after the push.
  return WorldTouch{push->owner, push->position};
}

std::u16string CollisionDetectScript(std::u16string_view script, const WorldTouch& touch) {
  return SubstitutePlaceholders(
      script, WorldCollisionPlaceholders(FormatInt(touch.objectId), kContactWorld, touch.position));
}

}  // namespace zy
