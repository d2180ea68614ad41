// The camera commands (SetFov, SetEntityFollowCam, BindCameraToEntity,
// KickCamera ...): thin handlers over the camera records. Every command
// but the kicks makes the named entity's camera record when it has none.
#pragma once

namespace zy {

class ZyCameras;
class ZyCommandProcessor;
class WorldGate;

struct CameraCommandContext {
  ZyCameras* cameras = nullptr;
  WorldGate* gate = nullptr;  // the handlers run under it
};

void RegisterCameraCommands(ZyCommandProcessor& commands, CameraCommandContext context);

}  // namespace zy
