// The projectile procedure: the step's path against the world and the
// other entities; the nearer contact counts. A new contact queues the
// object's event and pushes an entity that was hit.
#include "base/rotation.hpp"
#include "platform/text.hpp"
#include "scene/entity/event_placeholders.hpp"
#include "sim/collision/collision_events.hpp"
#include "sim/collision/collision_procedures.hpp"

namespace zy {
namespace {

// Base displacement given to a hit entity, scaled by the weight ratio.
constexpr float kProjectilePush = 20.0f;

// One contact result shared by all of the projectile's objects. The kind tells which of the other
// fields were filled.
struct ProjectileContact {
  int32_t kind = kContactNone;
  Point3 point;
  Point3 normal;
  ZyEntity* other = nullptr;
  int32_t worldId = 0;
};

// Both queries use the same path, and the projectile's filterUid entity is skipped. An entity wins
// only when strictly nearer, so at equal distance the world contact is kept.
ProjectileContact NearestContact(CollisionScene& scene, const ZyEntity& projectile, Point3 start,
                                 Point3 end) {
  const std::optional<OctRayHit> world = scene.RayCast(start, end);
  const std::optional<EntityContact> other =
      scene.SegmentAgainstEntities(projectile, start, end, projectile.collision.filterUid);
  ProjectileContact contact;
  if (other && (!world || other->distance < world->distance)) {
    contact.kind = kContactEntity;
    contact.point = other->point;
    contact.other = other->entity;
  } else if (world) {
    contact.kind = kContactWorld;
    contact.point = world->point;
    contact.normal = world->normal;
    contact.worldId = world->owner;
  }
  return contact;
}

// Weight ratio when both weights are positive, else 1.
void PushTarget(const ZyEntity& projectile, ZyEntity& target, Vector3 heading) {
  // Example: projectile weight 2, target weight 8 give a ratio of 0.25 and a push of 5 along the
  // heading. A non-positive weight on either side gives the full push of 20. The push is only
  // queued as a pending displacement, which the target's own movement step applies.
  const float mine = projectile.body.Tuning().weight;
  const float theirs = target.body.Tuning().weight;
  const float ratio = (mine > 0.0f && theirs > 0.0f) ? mine / theirs : 1.0f;
  target.body.EditTuning().pendingDisplacement += heading * (kProjectilePush * ratio);
}

// The push comes before the event lookup, so the target is pushed even when no event is taken.
void FireEntityContact(CollisionScene& scene, ZyEntity& projectile, ZyCollisionObject& object,
                       const ProjectileContact& contact, Vector3 heading, uint32_t clock_ms) {
  PushTarget(projectile, *contact.other, heading);
  // Null means no event is taken for this target and time, and nothing is posted.
  const ZyCollisionEvent* event =
      TakeCollisionEvent(object.entityEvents, {contact.other, 0, clock_ms});
  if (!event) return;
  scene.Post(SubstitutePlaceholders(
      event->script,
      EntityCollisionPlaceholders(kContactEntity, projectile, contact.other, object.name, heading)));
}

void FireWorldContact(CollisionScene& scene, ZyEntity& projectile, ZyCollisionObject& object,
                      const ProjectileContact& contact, uint32_t clock_ms) {
  const ZyCollisionEvent* event =
      TakeCollisionEvent(object.worldEvents, {nullptr, contact.worldId, clock_ms});
  if (!event) return;
  // The entity placeholders get no other entity and a zero heading. The world placeholders,
  // carrying the owner id and the hit point, are appended after them.
  std::vector<Placeholder> placeholders =
      EntityCollisionPlaceholders(kContactWorld, projectile, nullptr, object.name, {});
  std::vector<Placeholder> where =
      WorldCollisionPlaceholders(FormatInt(contact.worldId), kContactWorld, contact.point);
  placeholders.insert(placeholders.end(), where.begin(), where.end());
  scene.Post(SubstitutePlaceholders(event->script, placeholders));
}

}  // namespace

void RunProjectileCollision(CollisionScene& scene, ZyEntity& entity, uint32_t clock_ms) {
  // The path runs from the previous to the current position, so the body must already have been
  // integrated this step.
  const Point3 start = entity.body.previousPosition;
  const Point3 end = entity.Position();
  // The heading is the entity's local -Z direction expressed in world space.
  const Vector3 heading = Normalized(RotateDirection(entity.Matrix(), {0.0f, 0.0f, -1.0f}));
  // With no objects there is nothing to record, so neither query runs.
  if (entity.collision.objects.empty()) return;
  const ProjectileContact contact = NearestContact(scene, entity, start, end);
  for (ZyCollisionObject& object : entity.collision.objects) {
    object.testStart = start;
    object.testEnd = end;
    // Events fire only on a new contact. An object already hit last step updates its point but
    // posts nothing, until a step without contact resets hit to 0. Each newly hit object also
    // pushes the target again.
    const bool had_hit = object.hit != 0;
    object.hit = contact.kind != kContactNone ? 1 : 0;
    if (!object.hit) continue;
    object.hitPoint = contact.point;
    // For an entity contact the normal stays default-constructed.
    object.hitNormal = contact.normal;
    if (had_hit) continue;
    object.contactKind = contact.kind;
    if (contact.kind == kContactEntity) {
      FireEntityContact(scene, entity, object, contact, heading, clock_ms);
    } else {
      FireWorldContact(scene, entity, object, contact, clock_ms);
    }
  }
}

}  // namespace zy
