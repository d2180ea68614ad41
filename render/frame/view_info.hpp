// What the frame renderer knows of the view it queues and draws for: the
// camera's world transform, its inverse (the view matrix), the camera
// position and the level-of-detail factors of the field of view it is
// drawn with (1 unless a level-of-detail basis is set).
#pragma once

#include "render/frame/view_frustum.hpp"
#include "render/gl/lod_basis.hpp"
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

ViewInfo ViewFromCamera(const Matrix16& camera, const LodFactors& lod = {});

// Depth along the view direction: |view-space z| of the point.
float ViewDepth(const ViewInfo& view, const Point3& point);
// Straight-line distance from the camera.
float CameraDistance(const ViewInfo& view, const Point3& point);

}  // namespace zy
