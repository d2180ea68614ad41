// Placement adjustments of a queued item: meshes that follow the camera
// (sky domes, weather) and billboarded first levels that turn to face it.
#pragma once

#include "render/gl/matrix16.hpp"

namespace zy {

// Mode 1: the position takes the camera's x and z; 2 or more: also its y.
void FollowCamera(Matrix16& world, const Point3& camera, int mode);

// Turns the matrix about the vertical axis so that its forward (z) axis
// points from the camera to the item in the horizontal plane; the axis
// lengths (the scale) and the position stay. Unchanged when the camera is
// straight above or below the item.
void TurnToCamera(Matrix16& world, const Point3& camera);

}  // namespace zy
