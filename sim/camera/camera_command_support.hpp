// Shared pieces of the camera command handlers.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "script/command_call.hpp"
#include "sim/camera/camera_commands.hpp"
#include "sim/camera/camera_record.hpp"

namespace zy {

class ZyEntity;

using CameraContextPtr = std::shared_ptr<const CameraCommandContext>;
using CameraHandler = void (*)(const CameraCommandContext&, const CommandCall&);

// Each handler runs under the world lock (re-entrant).
void RegisterCameraHandlers(ZyCommandProcessor& commands, const CameraContextPtr& context,
                            std::initializer_list<std::pair<const char16_t*, CameraHandler>> list);

// The entity named by argument 0 after the count check; a miss logs
// "<command> cannot find entity:<name>".
ZyEntity* CameraCommandEntity(const CameraCommandContext& context, const CommandCall& call,
                              int required);
// That entity's camera record, made when it has none; nullptr on a miss.
// The record will report a missing node or collider again.
ZyCamera* CameraCommandRecord(const CameraCommandContext& context, const CommandCall& call,
                              int required);

// Argument `index` as a field of view in degrees; one that is not finite
// and strictly between 0 and 180 logs "<command> refused the field of
// view (degrees, strictly between 0 and 180):<value>" and gives nullopt.
std::optional<float> CameraFieldOfViewArg(const CommandCall& call, int index);
// A camera-type keyword or number; an unknown one logs
// "<command> unknown camera type:<text>".
std::optional<int32_t> CameraTypeArg(const CommandCall& call, int index);
// A mode: a camera-type keyword or any whole number.
std::optional<int32_t> CameraModeArg(const CommandCall& call, int index);
// Sets the mode and with it the collide flag (mode != 6).
void SetCameraMode(ZyCamera& camera, int32_t mode);

void RegisterCameraViewCommands(ZyCommandProcessor& commands, const CameraContextPtr& context);
void RegisterCameraTuningCommands(ZyCommandProcessor& commands, const CameraContextPtr& context);
void RegisterCameraBindingCommands(ZyCommandProcessor& commands, const CameraContextPtr& context);
void RegisterCameraFacingCommands(ZyCommandProcessor& commands, const CameraContextPtr& context);

}  // namespace zy
