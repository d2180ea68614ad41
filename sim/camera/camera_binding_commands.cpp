// Commands that bind a camera to entities and world objects, unlock it,
// and kick it: BindCameraToEntity, ResetEntityCamera,
// SetEntityCameraTarget, SetEntityCameraWldTarget, KickCamera and
// KickCameraPuid.
#include <algorithm>
#include <string>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "sim/camera/camera_command_support.hpp"
#include "sim/camera/camera_set.hpp"

namespace zy {
namespace {

// entity: the camera entity from now on (its record is made); the
// camera's script, when it has one, is queued.
void BindCameraToEntity(const CameraCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = CameraCommandEntity(context, call, 1);
  if (!entity) return;
  const ZyCamera& camera = context.cameras->Ensure(*entity);
  context.cameras->Bind(entity);
  if (!camera.script.empty()) call.Processor().PostCommandText(camera.script);
}

void ResetEntityCamera(const CameraCommandContext& context, const CommandCall& call) {
  if (ZyCamera* camera = CameraCommandRecord(context, call, 1)) camera->locked = false;
}

// entity, target entity [, visual, node]: an empty target follows the
// entity itself again.
void SetEntityCameraTarget(const CameraCommandContext& context, const CommandCall& call) {
  ZyCamera* camera = CameraCommandRecord(context, call, 2);
  if (!camera) return;
  camera->targetName = call.Arg(1);
  if (call.Count() >= 4) {
    camera->visualName = call.Arg(2);
    camera->nodeName = call.Arg(3);
  }
}

// entity, world object name
void SetEntityCameraWldTarget(const CameraCommandContext& context, const CommandCall& call) {
  if (ZyCamera* camera = CameraCommandRecord(context, call, 2)) camera->worldTargetName = call.Arg(1);
}

// x amplitude, y amplitude, frequency (Hz), duration (ms), decay (per
// second) from argument 1 on; the entity must already have a camera.
void StartCameraKick(const CameraCommandContext& context, const CommandCall& call,
                     ZyEntity* entity, std::u16string_view missing) {
  if (!entity) {
    LogLinePair(missing, call.Arg(0));
    return;
  }
  float values[5];
  if (!FiniteArgs(call, 1, 5, values)) return;
  ZyCamera* camera = context.cameras->Find(*entity);
  if (!camera) {
    LogLine(u"KickCamera failed because theres no camera object initialized");
    return;
  }
  ZyCameraKick& kick = camera->kick;
  kick.amplitudeX = values[0];
  kick.amplitudeY = values[1];
  kick.frequency = values[2];
  kick.durationMs = values[3] > 0.0f ? static_cast<uint32_t>(std::min(values[3], 3.6e6f)) : 0;
  kick.decay = values[4];
  kick.pending = true;
  kick.running = false;
}

void KickCamera(const CameraCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(6)) return;
  StartCameraKick(context, call, context.cameras->Entities().FindByName(call.Arg(0)),
                  u"KickCamera cannot find entity by name");
}

void KickCameraPuid(const CameraCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(6)) return;
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(0));
  ZyEntity* entity = puid ? context.cameras->Entities().FindByPuid(*puid) : nullptr;
  StartCameraKick(context, call, entity, u"KickCamera cannot find entity by puid");
}

}  // namespace

void RegisterCameraBindingCommands(ZyCommandProcessor& commands, const CameraContextPtr& context) {
  RegisterCameraHandlers(commands, context,
                         {
                             {u"BindCameraToEntity", BindCameraToEntity},
                             {u"ResetEntityCamera", ResetEntityCamera},
                             {u"SetEntityCameraTarget", SetEntityCameraTarget},
                             {u"SetEntityCameraWldTarget", SetEntityCameraWldTarget},
                             {u"KickCamera", KickCamera},
                             {u"KickCameraPuid", KickCameraPuid},
                         });
}

}  // namespace zy
