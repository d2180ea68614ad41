// ZyCamera: the camera record an entity gets the first time a camera
// command names it. Every field starts with the value listed here until a
// command changes it. Angles are degrees; the view transform is the
// camera's world transform (the view matrix is its inverse).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/matrix4.hpp"
#include "base/vector3.hpp"

namespace zy {

enum CameraType : int32_t {
  kCameraBasic = 0,
  kCameraFloating = 1,
  kCameraMouseControlled = 2,
  kCameraWatchStatic = 3,
  kCameraFollow = 4,
  kCameraFirstPerson = 5,
  kCameraNone = 6,
  kCameraZoomInHard = 7,
  kCameraZoomInInfluence = 8,
};

// The mode value that turns the eye's world collision off.
inline constexpr int32_t kCameraModeNoCollide = 6;

// Slot kinds with an effect; others are kept for scripts only.
inline constexpr int32_t kCameraModifierEyeOffset = 1;     // eye along the camera's axes
inline constexpr int32_t kCameraModifierLookAtOffset = 2;  // look-at point along world axes

struct ZyCameraModifier {
  int32_t kind = 0;  // 0: empty slot
  std::array<float, 3> values{};
  bool flag1 = false;
  bool flag2 = false;
};

// A shake: the eye swings along the camera's own x and y axes with the
// amplitudes, `frequency` times a second, fading by exp(-decay * seconds)
// and stopping after `durationMs`. It starts at the first update after
// the command.
struct ZyCameraKick {
  float amplitudeX = 0.0f;
  float amplitudeY = 0.0f;
  float frequency = 0.0f;
  float decay = 0.0f;
  uint32_t durationMs = 0;
  uint32_t startMs = 0;
  bool pending = false;  // set by the command, started by the update
  bool running = false;
};

struct ZyCamera {
  static constexpr size_t kModifierSlots = 6;

  int32_t type = kCameraBasic;
  Vector3 offset;  // z is also the follow zoom
  Matrix4 view = kIdentityMatrix4;
  Vector3 lookAt;  // work points of the last update
  Vector3 eye;
  bool eyeValid = false;  // `eye` holds a previous update's eye (smoothing)
  bool collide = true;
  bool filterEntities = true;  // the eye ray sees only the world
  bool locked = false;
  float maxZoom = 0.0f;
  std::array<float, 4> tuning{3.0f, 0.25f, 1.1f, 0.02f};
  std::u16string targetName;
  std::u16string visualName;
  std::u16string nodeName;
  std::u16string worldTargetName;
  std::u16string script;
  std::array<ZyCameraModifier, kModifierSlots> modifiers{};
  float fieldOfView = 60.0f;
  int32_t mode = kCameraModeNoCollide;
  float groundOffset = 0.01f;
  float pitch = 0.0f;
  float basePitch = 0.0f;
  float pitchMin = -360.0f;
  float pitchMax = 360.0f;
  float colliderRadius = 0.0f;
  bool followSmoothing = false;
  bool pitchCollider = false;
  float smoothingFactor = 0.1f;
  std::u16string pitchColliderName;  // the collision object the FPS camera needs
  ZyCameraKick kick;
  // A missing node or collider is logged once until a command changes the camera.
  bool missingLogged = false;
};

}  // namespace zy
