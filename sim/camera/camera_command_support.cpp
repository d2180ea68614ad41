// Registration, entity lookup and argument checks of the camera handlers.
#include "sim/camera/camera_command_support.hpp"

#include <algorithm>
#include <string>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"
#include "sim/camera/camera_set.hpp"
#include "sim/camera/camera_types.hpp"

namespace zy {

void RegisterCameraHandlers(ZyCommandProcessor& commands, const CameraContextPtr& context,
                            std::initializer_list<std::pair<const char16_t*, CameraHandler>> list) {
  for (const auto& entry : list) {
    const CameraHandler handler = entry.second;
    // The handler keeps a copy of the shared context, so the cameras and gate pointers live as
    // long as any registered handler.
    commands.RegisterHandler(entry.first, [context, handler](const CommandCall& call) {
      // The hold lasts for the whole handler call, so every camera command runs in the command
      // phase.
      const WorldGate::Hold hold = context->gate->Enter(WorldGate::Phase::kCommand);
      handler(*context, call);
    });
  }
}

ZyEntity* CameraCommandEntity(const CameraCommandContext& context, const CommandCall& call,
                              int required) {
  // The count check comes first. A short call is refused before the name lookup, and no entity
  // miss is logged.
  if (!call.RequireArgs(required)) return nullptr;
  ZyEntity* entity = context.cameras->Entities().FindByName(call.Arg(0));
  if (!entity) LogLinePair(std::u16string(call.Name()) + u" cannot find entity", call.Arg(0));
  return entity;
}

ZyCamera* CameraCommandRecord(const CameraCommandContext& context, const CommandCall& call,
                              int required) {
  ZyEntity* entity = CameraCommandEntity(context, call, required);
  if (!entity) return nullptr;
  ZyCamera& camera = context.cameras->Ensure(*entity);
  // Clearing the flag lets the next update log a missing node or collider again after this
  // command.
  camera.missingLogged = false;
  return &camera;
}

std::optional<float> CameraFieldOfViewArg(const CommandCall& call, int index) {
  // Read with call.Float and narrowed to float. UsableFieldOfView then decides whether the value
  // is accepted.
  const float degrees = static_cast<float>(call.Float(index));
  if (UsableFieldOfView(degrees)) return degrees;
  LogLinePair(std::u16string(call.Name()) +
                  u" refused the field of view (degrees, strictly between 0 and 180)",
              call.Arg(index));
  return std::nullopt;
}

std::optional<int32_t> CameraTypeArg(const CommandCall& call, int index) {
  const std::optional<int32_t> type = CameraTypeFromText(call.Arg(index));
  if (!type) LogLinePair(std::u16string(call.Name()) + u" unknown camera type", call.Arg(index));
  return type;
}

std::optional<int32_t> CameraModeArg(const CommandCall& call, int index) {
  // A keyword takes priority, and a number is tried only when the text is not one.
  if (const std::optional<int32_t> keyword = CameraTypeFromText(call.Arg(index))) return keyword;
  const std::optional<float> value = FiniteArg(call, index);
  if (!value) return std::nullopt;
  // Clamping to plus or minus 1e9 keeps the value inside int32 before the cast, where an
  // out-of-range float would have no defined result. An argument of 1e12 becomes 1000000000.
  return static_cast<int32_t>(std::clamp(*value, -1.0e9f, 1.0e9f));
}

void SetCameraMode(ZyCamera& camera, int32_t mode) {
  camera.mode = mode;
  // Only mode 6 turns collision off, so any other mode switches it back on.
  camera.collide = mode != kCameraModeNoCollide;
}

void RegisterCameraCommands(ZyCommandProcessor& commands, CameraCommandContext context) {
  // The context is moved into one shared const object, and all four command groups hold that same
  // object.
  const auto shared = std::make_shared<const CameraCommandContext>(std::move(context));
  RegisterCameraViewCommands(commands, shared);
  RegisterCameraTuningCommands(commands, shared);
  RegisterCameraBindingCommands(commands, shared);
  RegisterCameraFacingCommands(commands, shared);
}

}  // namespace zy
