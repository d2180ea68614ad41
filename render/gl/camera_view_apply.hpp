// Hands the camera's view, as the camera code left it for the frame, to the
// state manager: the camera transform, and a new field of view through the
// projection (so the level-of-detail factors follow it). A field of view
// the projection cannot use is left out with a log line.
#pragma once

#include "render/gl/state_manager.hpp"
#include "scene/camera_hand_over.hpp"

namespace zy {

void ApplyCameraView(ZyStateManager& state, const CameraView& view);

}  // namespace zy
