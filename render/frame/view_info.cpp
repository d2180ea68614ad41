// View set-up from the camera and the two distance measures of queueing.
#include "render/frame/view_info.hpp"

#include <cmath>

namespace zy {

ViewInfo ViewFromCamera(const Matrix16& camera, const LodFactors& lod) {
  ViewInfo view;
  view.camera = camera;
  // The view matrix is the camera transform's affine inverse; the position is its translation.
  view.view = AffineInverse(camera);
  view.position = MatrixPosition(camera);
  view.lodDistanceFactor = lod.distance;
  view.regionFactor = lod.region;
  return view;
}

// Forward is -z, so points ahead have negative view z; the absolute value also gives points behind
// the camera a positive depth.
float ViewDepth(const ViewInfo& view, const Point3& point) {
  return std::fabs(TransformPoint(view.view, point).z);
}

float CameraDistance(const ViewInfo& view, const Point3& point) {
  const float dx = point.x - view.position.x;
  const float dy = point.y - view.position.y;
  const float dz = point.z - view.position.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace zy
