// What the frame renderer knows of the view it queues and draws for: the
// camera's world transform, its inverse (the view matrix), the camera
// position and the camera's level-of-detail factors. The camera module
// (cameras are not built yet) will supply the factors; until then they are 1.
#pragma once

#include "render/frame/view_frustum.hpp"
#include "render/gl/matrix16.hpp"

namespace zy {

struct ViewInfo {
  Matrix16 camera = kIdentity16;
  Matrix16 view = kIdentity16;
  Point3 position;
  float lodDistanceFactor = 1.0f;  // multiplies item distances for level choices
  float regionFactor = 1.0f;       // scales the region boxes of LOD type 0
  ViewFrustum frustum;             // bypassed unless the view sets it
};

ViewInfo ViewFromCamera(const Matrix16& camera);

// Depth along the view direction: |view-space z| of the point.
float ViewDepth(const ViewInfo& view, const Point3& point);
// Straight-line distance from the camera.
float CameraDistance(const ViewInfo& view, const Point3& point);

}  // namespace zy
