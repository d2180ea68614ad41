// Commands that tune one camera value: follow pitch and zoom, maximum zoom,
// offset, base pitch, collider and pitch limits, modifier slots.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "script/command_processor.hpp"
#include "sim/camera/camera_command_support.hpp"

namespace zy {
namespace {

// The camera of argument 0 and the finite value of argument 1.
ZyCamera* CameraWithValue(const CameraCommandContext& context, const CommandCall& call,
                          float& value) {
  if (!call.RequireArgs(2)) return nullptr;
  const std::optional<float> number = FiniteArg(call, 1);
  if (!number) return nullptr;
  value = *number;
  return CameraCommandRecord(context, call, 2);
}

void SetCameraPitchLimits(ZyCamera& camera, float low, float high) {
  camera.pitchMin = std::min(low, high);
  camera.pitchMax = std::max(low, high);
}

// entity, pitch [, -, -, limit]: the fifth argument makes the limits
// -|limit| and +|limit|; the pitch stays within the limits.
void ChangeFollowPitch(const CameraCommandContext& context, const CommandCall& call, bool add) {
  float value = 0.0f;
  ZyCamera* camera = CameraWithValue(context, call, value);
  if (!camera) return;
  if (call.Count() >= 5) {
    if (const std::optional<float> limit = FiniteArg(call, 4)) {
      SetCameraPitchLimits(*camera, -std::fabs(*limit), std::fabs(*limit));
    }
  }
  const float pitch = add ? camera->pitch + value : value;
  camera->pitch = std::clamp(pitch, camera->pitchMin, camera->pitchMax);
}

void SetFollowCamPitch(const CameraCommandContext& c, const CommandCall& call) {
  ChangeFollowPitch(c, call, false);
}
void AddFollowCamPitch(const CameraCommandContext& c, const CommandCall& call) {
  ChangeFollowPitch(c, call, true);
}

// entity, zoom: the third offset value, no more than the maximum zoom when
// one is set (above 0).
void ChangeFollowZoom(const CameraCommandContext& context, const CommandCall& call, bool add) {
  float value = 0.0f;
  ZyCamera* camera = CameraWithValue(context, call, value);
  if (!camera) return;
  float zoom = add ? camera->offset.z + value : value;
  if (camera->maxZoom > 0.0f) zoom = std::min(zoom, camera->maxZoom);
  camera->offset.z = zoom;
}

void SetFollowCamZoom(const CameraCommandContext& c, const CommandCall& call) {
  ChangeFollowZoom(c, call, false);
}
void AddFollowCamZoom(const CameraCommandContext& c, const CommandCall& call) {
  ChangeFollowZoom(c, call, true);
}

void SetEntityCamMaxZoom(const CameraCommandContext& context, const CommandCall& call) {
  float value = 0.0f;
  if (ZyCamera* camera = CameraWithValue(context, call, value)) camera->maxZoom = value;
}

void SetCameraBasePitch(const CameraCommandContext& context, const CommandCall& call) {
  float value = 0.0f;
  if (ZyCamera* camera = CameraWithValue(context, call, value)) camera->basePitch = value;
}

// entity, x, y, z
void SetEntityCameraOffset(const CameraCommandContext& context, const CommandCall& call) {
  float offset[3];
  if (!call.RequireArgs(4) || !FiniteArgs(call, 1, 3, offset)) return;
  if (ZyCamera* camera = CameraCommandRecord(context, call, 4)) {
    camera->offset = {offset[0], offset[1], offset[2]};
  }
}

// entity, radius [, limit [, limit2]]: three arguments give the pitch
// limits -limit and +limit, four give both (in either order).
void SetCameraCollider(const CameraCommandContext& context, const CommandCall& call) {
  float values[3] = {0.0f, 0.0f, 0.0f};
  if (!call.RequireArgs(2)) return;
  const int given = std::min(call.Count() - 1, 3);
  if (!FiniteArgs(call, 1, given, values)) return;
  ZyCamera* camera = CameraCommandRecord(context, call, 2);
  if (!camera) return;
  camera->colliderRadius = values[0];
  if (given == 2) SetCameraPitchLimits(*camera, -values[1], values[1]);
  if (given == 3) SetCameraPitchLimits(*camera, values[1], values[2]);
}

// entity, slot (0..5), kind, a, b, c [, flag1 [, flag2]]
void SetEntityCameraModifier(const CameraCommandContext& context, const CommandCall& call) {
  float values[3];
  if (!call.RequireArgs(6) || !FiniteArgs(call, 3, 3, values)) return;
  const int32_t slot = call.Int(1);
  if (slot < 0 || slot >= static_cast<int32_t>(ZyCamera::kModifierSlots)) {
    LogLinePair(u"SetEntityCameraModifier slot out of range (0 to 5)", call.Arg(1));
    return;
  }
  ZyCamera* camera = CameraCommandRecord(context, call, 6);
  if (!camera) return;
  ZyCameraModifier& modifier = camera->modifiers[static_cast<size_t>(slot)];
  modifier.kind = call.Int(2);
  modifier.values = {values[0], values[1], values[2]};
  modifier.flag1 = call.Count() > 6 && call.Flag(6);
  modifier.flag2 = call.Count() > 7 && call.Flag(7);
}

}  // namespace

void RegisterCameraTuningCommands(ZyCommandProcessor& commands, const CameraContextPtr& context) {
  RegisterCameraHandlers(commands, context,
                         {
                             {u"SetFollowCamPitch", SetFollowCamPitch},
                             {u"AddFollowCamPitch", AddFollowCamPitch},
                             {u"SetFollowCamZoom", SetFollowCamZoom},
                             {u"AddFollowCamZoom", AddFollowCamZoom},
                             {u"SetEntityCamMaxZoom", SetEntityCamMaxZoom},
                             {u"SetCameraBasePitch", SetCameraBasePitch},
                             {u"SetEntityCameraOffset", SetEntityCameraOffset},
                             {u"SetCameraCollider", SetCameraCollider},
                             {u"SetEntityCameraModifier", SetEntityCameraModifier},
                         });
}

}  // namespace zy
