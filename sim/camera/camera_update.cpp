// The per-type camera updates and the kick.
#include "sim/camera/camera_update.hpp"

#include <algorithm>
#include <cmath>

#include "base/rotation.hpp"
#include "platform/log.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/world/scene_pick.hpp"
#include "scene/world/oct_tree.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_object.hpp"

namespace zy {
namespace {

constexpr float kCameraRayReach = 9999.0f;
constexpr float kCameraMovingSpeed = 0.001f;  // velocity length that counts as moving

// Clearing the position leaves only the axes, so the result turns directions and composes
// rotations without carrying the entity's location along.
Matrix4 CameraRotationOnly(const Matrix4& m) {
  Matrix4 rotation = m;
  SetMatrixPosition(rotation, {});
  return rotation;
}

// The limits are sorted first, so limits stored in either order still clamp: with limits 30 and
// -30, base pitch 10 and pitch 40, the sum 50 becomes 30.
float CameraPitch(const ZyCamera& camera) {
  const float low = std::min(camera.pitchMin, camera.pitchMax);
  const float high = std::max(camera.pitchMin, camera.pitchMax);
  return std::max(low, std::min(high, camera.basePitch + camera.pitch));
}

// The entity's axes turned about x by the pitch: the frame the eye is
// placed in.
Matrix4 CameraPitchedFrame(const ZyCamera& camera, const ZyEntity& entity) {
  return Multiply(RotationX(CameraPitch(camera)), CameraRotationOnly(entity.Matrix()));
}

// Looking along the frame's +z from `eye`.
Matrix4 CameraFacingFrame(const Matrix4& frame, Vector3 eye) {
  Matrix4 view = Multiply(RotationY(180.0f), frame);
  SetMatrixPosition(view, eye);
  return view;
}

// Null when either name is empty, the visual is not bound, the visual has no instance, or the
// instance has no node of that name.
const ZyNode* CameraNamedNode(const ZyCamera& camera, ZyEntity& entity) {
  if (camera.visualName.empty() || camera.nodeName.empty()) return nullptr;
  ZyBoundVisual* bound = entity.FindVisual(camera.visualName);
  if (!bound || !bound->instance) return nullptr;
  return bound->instance->FindNode(camera.nodeName);
}

// The followed entity's point raised by the offset's y, its named node, or
// the world target when one of that name exists.
Vector3 CameraLookAtPoint(ZyCamera& camera, ZyEntity& followed, const ZyWorldData& world) {
  // Checked in order: a world object of the target name, then the named node, and only then the
  // entity's point with offset y added; offset y is ignored in the first two cases.
  if (!camera.worldTargetName.empty()) {
    if (const ZyWorldObject* target = world.FindByName(camera.worldTargetName)) {
      return MatrixPosition(target->Matrix());
    }
  }
  if (const ZyNode* node = CameraNamedNode(camera, followed)) return MatrixPosition(node->worldMatrix);
  return followed.Position() + Vector3{0.0f, camera.offset.y, 0.0f};
}

// Kind 1 moves the eye along the camera frame's axes, kind 2 the look-at
// point along the world axes.
void ApplyCameraModifiers(const ZyCamera& camera, const Matrix4& frame, Vector3& eye,
                          Vector3& look_at) {
  // Every slot is tested against both kinds, so an empty slot or one of any other kind changes
  // nothing; eye amounts turn with the frame, look-at amounts stay in world axes.
  for (const ZyCameraModifier& modifier : camera.modifiers) {
    const Vector3 amount{modifier.values[0], modifier.values[1], modifier.values[2]};
    if (modifier.kind == kCameraModifierEyeOffset) eye += RotateDirection(frame, amount);
    if (modifier.kind == kCameraModifierLookAtOffset) look_at += amount;
  }
}

// The eye pulled in front of the world, and of other entities unless the
// camera filters them out.
Vector3 CameraCollidedEye(const ZyCamera& camera, const ZyEntity& entity, const ZyEntity& followed,
                          const ZyEntityWorld& entities, const ZyWorldData& world, Vector3 look_at,
                          Vector3 eye) {
  // The filtered case tests only the octree's geometry, and does nothing without a tree; the other
  // case picks world and entities up to the eye's distance, skipping the followed entity and the
  // camera's own.
  if (!camera.collide) return eye;
  if (camera.filterEntities) {
    if (!world.Tree()) return eye;
    const auto hit = world.Tree()->RayCast(look_at, eye, kCameraRayReach);
    return hit ? hit->point : eye;
  }
  PickOptions options;
  options.entityReach = Length(eye - look_at);
  options.skipUid = followed.Uid();
  options.selfUid = entity.Uid();
  const ScenePick pick = PickAlongSegment(world, &entities, look_at, eye, options);
  return pick.kind == ScenePick::kNothing ? eye : pick.point;
}

void CameraFollowFrame(ZyCamera& camera, ZyEntity& entity, const ZyEntityWorld& entities,
                       const ZyWorldData& world, bool smoothing) {
  // With no target name, or a name that matches no entity, the camera follows its own entity.
  ZyEntity* followed = &entity;
  if (!camera.targetName.empty()) {
    if (ZyEntity* target = entities.FindByName(camera.targetName)) followed = target;
  }
  Vector3 look_at = CameraLookAtPoint(camera, *followed, world);
  const Matrix4 frame = CameraPitchedFrame(camera, *followed);
  // Offset z is negated, so a larger zoom moves the eye further back along the frame's -z; with no
  // pitch and an unturned entity, offset (2, 1, 5) gives an eye at look-at + (2, 0, -5).
  Vector3 eye = look_at + RotateDirection(frame, {camera.offset.x, 0.0f, -camera.offset.z});
  ApplyCameraModifiers(camera, frame, eye, look_at);
  const Vector3 velocity = followed->body.velocity;
  // Needs a previous eye, so the first step after eyeValid is cleared snaps into place; with
  // factor 0.25, last eye at 0 and target at 8, the eye moves to 2.
  if (smoothing && camera.followSmoothing && camera.eyeValid &&
      Length(velocity) >= kCameraMovingSpeed) {
    const Vector3 ahead = eye + velocity;
    eye = camera.eye + (ahead - camera.eye) * camera.smoothingFactor;
  }
  // Collision runs after smoothing, so the smoothed eye is also pulled in front of geometry.
  eye = CameraCollidedEye(camera, entity, *followed, entities, world, look_at, eye);
  camera.lookAt = look_at;
  camera.eye = eye;
  camera.eyeValid = true;
  camera.view = LookAtTransform(eye, look_at, CameraFacingFrame(frame, eye));
}

// One flag covers both messages, so only the first problem is ever logged; a missing node returns
// early and leaves view, eye and lookAt as they were.
void CameraFirstPerson(ZyCamera& camera, ZyEntity& entity) {
  const ZyNode* node = CameraNamedNode(camera, entity);
  if (!node) {
    if (!camera.missingLogged) {
      LogLinePair(u"FIRSTPERSON camera Cannot find node on specified visual", camera.nodeName);
    }
    camera.missingLogged = true;
    return;
  }
  // The pitch collider is only searched for here; whether it is found has no effect on the view.
  if (camera.pitchCollider) {
    const auto& objects = entity.collision.objects;
    const bool found = std::any_of(objects.begin(), objects.end(), [&camera](const auto& object) {
      return object.name == camera.pitchColliderName;
    });
    if (!found && !camera.missingLogged) {
      LogLine(u"Cant find pitch collider on FPS camera");
      camera.missingLogged = true;
    }
  }
  const Matrix4 rotation = CameraRotationOnly(entity.Matrix());
  const Vector3 eye = MatrixPosition(node->worldMatrix) + RotateDirection(rotation, camera.offset);
  camera.eye = eye;
  camera.eyeValid = true;
  // lookAt is one unit along the entity's +z, while the view is built from the pitched frame, so
  // lookAt does not follow the pitch.
  camera.lookAt = eye + RotateDirection(rotation, {0.0f, 0.0f, 1.0f});
  camera.view = CameraFacingFrame(CameraPitchedFrame(camera, entity), eye);
}

}  // namespace

// z points from the target back to the eye, so the camera looks down -z; x = up × z and y = z × x
// give a right-handed frame with world y up. The fallback is used when the eye lies within 1e-4 of
// the target or looks straight along world y.
Matrix4 LookAtTransform(Vector3 eye, Vector3 target, const Matrix4& fallback) {
  const Vector3 back = eye - target;
  if (Length(back) < 1e-4f) return fallback;
  const Vector3 z = Normalized(back);
  const Vector3 side = Cross({0.0f, 1.0f, 0.0f}, z);
  if (Length(side) < 1e-4f) return fallback;
  const Vector3 x = Normalized(side);
  const Vector3 y = Cross(z, x);
  return {x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, eye.x, eye.y, eye.z, 1.0f};
}

void UpdateCameraView(ZyCamera& camera, ZyEntity& entity, const ZyEntityWorld& entities,
                      const ZyWorldData& world) {
  // BASIC sets only view and eye, not lookAt or eyeValid. NONE keeps everything. FLOATING,
  // MOUSECONTROLLED and the other types fall to the default, which is FOLLOW without smoothing.
  switch (camera.type) {
    case kCameraBasic:
      camera.view = Multiply(entity.Matrix(), TranslationMatrix(camera.offset));
      camera.eye = MatrixPosition(camera.view);
      return;
    case kCameraFollow:
      CameraFollowFrame(camera, entity, entities, world, true);
      return;
    case kCameraFirstPerson:
      CameraFirstPerson(camera, entity);
      return;
    case kCameraNone:
      return;
    default:
      CameraFollowFrame(camera, entity, entities, world, false);
      return;
  }
}

Matrix4 KickedView(ZyCamera& camera, uint32_t clock_ms) {
  ZyCameraKick& kick = camera.kick;
  if (kick.pending) {
    kick.pending = false;
    kick.running = true;
    kick.startMs = clock_ms;
  }
  if (!kick.running) return camera.view;
  // Unsigned subtraction survives a clock wrap: a start of 4294967000 and a clock of 200 give an
  // elapsed time of 496.
  const uint32_t elapsed = clock_ms - kick.startMs;
  // A duration of 0 ends the kick on its first call and returns the plain view.
  if (elapsed >= kick.durationMs) {
    kick.running = false;
    return camera.view;
  }
  const float seconds = float(elapsed) / 1000.0f;
  // A damped sine; at 2 Hz with decay 3 and 125 ms elapsed, sin(π/2) = 1 and exp(-0.375) ≈ 0.687,
  // so an x amplitude of 0.1 shifts the view by about 0.069.
  const float swing = std::sin(2.0f * kPi * kick.frequency * seconds) * std::exp(-kick.decay * seconds);
  // Only a copy is shifted, so camera.view never collects the kick from one step to the next.
  Matrix4 view = camera.view;
  TranslateLocal(view, {kick.amplitudeX * swing, kick.amplitudeY * swing, 0.0f});
  return view;
}

}  // namespace zy
