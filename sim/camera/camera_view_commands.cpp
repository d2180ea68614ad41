// Commands that set up a camera as a whole: SetFov, SetEntityCameraParams,
// SetEntityFollowCam and SetEntityFpsCam. A field of view that fails its
// test is refused with a log line; the other values of the command still
// apply and the camera keeps its own field of view.
#include <string>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "script/command_processor.hpp"
#include "sim/camera/camera_command_support.hpp"

namespace zy {
namespace {

void CameraTakeFieldOfView(ZyCamera& camera, const CommandCall& call, int index) {
  if (const std::optional<float> degrees = CameraFieldOfViewArg(call, index)) {
    camera.fieldOfView = *degrees;
  }
}

// entity, degrees
void SetFov(const CameraCommandContext& context, const CommandCall& call) {
  if (ZyCamera* camera = CameraCommandRecord(context, call, 2)) CameraTakeFieldOfView(*camera, call, 1);
}

// entity, type, mode, x, y, z [, field of view, target, visual, node [, script
// [, pitch [, maximum zoom]]]]: 6, 10, 11, 12 or 13 arguments.
void SetEntityCameraParams(const CameraCommandContext& context, const CommandCall& call) {
  const int count = call.Count();
  if (count != 6 && (count < 10 || count > 13)) {
    LogLineNumber(u"ProcessPendingCommands-CMD_SetEntityCameraParams incorrect parameter count*:",
                  count);
    return;
  }
  const std::optional<int32_t> type = CameraTypeArg(call, 1);
  const std::optional<int32_t> mode = type ? CameraModeArg(call, 2) : std::nullopt;
  float offset[3];
  if (!mode || !FiniteArgs(call, 3, 3, offset)) return;
  ZyCamera* camera = CameraCommandRecord(context, call, 6);
  if (!camera) return;
  camera->type = *type;
  SetCameraMode(*camera, *mode);
  camera->offset = {offset[0], offset[1], offset[2]};
  if (count >= 10) {
    CameraTakeFieldOfView(*camera, call, 6);
    camera->targetName = call.Arg(7);
    camera->visualName = call.Arg(8);
    camera->nodeName = call.Arg(9);
  }
  if (count >= 11) camera->script = call.Arg(10);
  if (count >= 12) {
    if (const std::optional<float> pitch = FiniteArg(call, 11)) camera->pitch = *pitch;
  }
  if (count >= 13) {
    if (const std::optional<float> zoom = FiniteArg(call, 12)) camera->maxZoom = *zoom;
  }
}

// entity, node, visual, x, y, z, pitch, smoothing, field of view [, mode]
void SetEntityFollowCam(const CameraCommandContext& context, const CommandCall& call) {
  const int count = call.Count();
  if (count != 9 && count != 10) {
    LogLineNumber(u"SetEntityFollowCam unsupported paramcount:", count);
    return;
  }
  float values[5];  // x, y, z, pitch, smoothing
  if (!FiniteArgs(call, 3, 5, values)) return;
  const std::optional<int32_t> mode =
      count == 10 ? CameraModeArg(call, 9) : std::optional<int32_t>();
  if (count == 10 && !mode) return;
  ZyCamera* camera = CameraCommandRecord(context, call, 9);
  if (!camera) return;
  camera->type = kCameraFollow;
  camera->nodeName = call.Arg(1);
  camera->visualName = call.Arg(2);
  camera->offset = {values[0], values[1], values[2]};
  camera->pitch = values[3];
  camera->followSmoothing = values[4] != 0.0f;
  camera->eyeValid = false;
  CameraTakeFieldOfView(*camera, call, 8);
  if (mode) SetCameraMode(*camera, *mode);
}

// entity, node, visual, x, y, z, pitch collider name, pitch collider on
// [, field of view]
void SetEntityFpsCam(const CameraCommandContext& context, const CommandCall& call) {
  const int count = call.Count();
  if (count != 8 && count != 9) {
    LogLineNumber(u"SetEntityFpsCam incorrect parameter count:", count);
    return;
  }
  float offset[3];
  if (!FiniteArgs(call, 3, 3, offset)) return;
  ZyCamera* camera = CameraCommandRecord(context, call, 8);
  if (!camera) return;
  camera->type = kCameraFirstPerson;
  camera->nodeName = call.Arg(1);
  camera->visualName = call.Arg(2);
  camera->offset = {offset[0], offset[1], offset[2]};
  camera->pitchColliderName = call.Arg(6);
  camera->pitchCollider = call.Flag(7);
  if (count == 9) CameraTakeFieldOfView(*camera, call, 8);
}

}  // namespace

void RegisterCameraViewCommands(ZyCommandProcessor& commands, const CameraContextPtr& context) {
  RegisterCameraHandlers(commands, context,
                         {
                             {u"SetFov", SetFov},
                             {u"SetEntityCameraParams", SetEntityCameraParams},
                             {u"SetEntityFollowCam", SetEntityFollowCam},
                             {u"SetEntityFpsCam", SetEntityFpsCam},
                         });
}

}  // namespace zy
