// Commands that turn entities by the camera and tune what the camera eye
// stops at.
//
// LookAtCameraUseY(entity): the entity turns about the vertical axis until
// its forward axis (-Z) points at the camera eye. OriFromCamera(entity):
// the entity takes the camera's rotation, its forward axis along the view.
// Both read the camera entity's last update; the entity keeps its
// position.
// CamFilterEntityColliders(entity, flag): with 0 the eye of that entity's
// camera also stops in front of other entities (not the followed one);
// with 1, the start value, only the world stops it.
#include <string>

#include "platform/log.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "sim/camera/camera_command_support.hpp"
#include "sim/camera/camera_set.hpp"

namespace zy {
namespace {

constexpr float kFlatBackMinimum = 1e-4f;

// The bound camera's last view, or a log line naming the command.
const ZyCamera* BoundCameraFor(const CameraCommandContext& context, const CommandCall& call) {
  ZyEntity* bound = context.cameras->Bound();
  const ZyCamera* camera = bound ? context.cameras->Find(*bound) : nullptr;
  if (!camera) LogLine(std::u16string(call.Name()) + u" has no camera entity");
  return camera;
}

// Rows right, up, back with up (0, 1, 0) and back the flat direction from
// the target to the entity.
void TurnAboutYAwayFrom(ZyEntity& entity, Point3 target) {
  const Point3 at = entity.Position();
  Vector3 back{at.x - target.x, 0.0f, at.z - target.z};
  if (Length(back) < kFlatBackMinimum) return;
  back = Normalized(back);
  const Vector3 up{0.0f, 1.0f, 0.0f};
  const Vector3 right = Cross(up, back);
  Matrix4& m = entity.Matrix();
  const Vector3 rows[3] = {right, up, back};
  for (int r = 0; r < 3; ++r) {
    m[r * 4 + 0] = rows[r].x;
    m[r * 4 + 1] = rows[r].y;
    m[r * 4 + 2] = rows[r].z;
  }
}

void LookAtCameraUseY(const CameraCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = CameraCommandEntity(context, call, 1);
  if (!entity) return;
  const ZyCamera* camera = BoundCameraFor(context, call);
  if (camera) TurnAboutYAwayFrom(*entity, MatrixPosition(camera->view));
}

void OriFromCamera(const CameraCommandContext& context, const CommandCall& call) {
  ZyEntity* entity = CameraCommandEntity(context, call, 1);
  if (!entity) return;
  const ZyCamera* camera = BoundCameraFor(context, call);
  if (!camera) return;
  Matrix4 turned = camera->view;
  SetMatrixPosition(turned, entity->Position());
  entity->Matrix() = turned;
}

void CamFilterEntityColliders(const CameraCommandContext& context, const CommandCall& call) {
  if (ZyCamera* camera = CameraCommandRecord(context, call, 2)) {
    camera->filterEntities = call.Flag(1);
  }
}

}  // namespace

void RegisterCameraFacingCommands(ZyCommandProcessor& commands, const CameraContextPtr& context) {
  RegisterCameraHandlers(commands, context,
                         {
                             {u"LookAtCameraUseY", LookAtCameraUseY},
                             {u"OriFromCamera", OriFromCamera},
                             {u"CamFilterEntityColliders", CamFilterEntityColliders},
                         });
}

}  // namespace zy
