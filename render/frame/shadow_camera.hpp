// The shadow view of DrawSceneShadowView: the settings a bound depth target
// hands over, and where the shadow camera stands. It looks at a focus point
// ahead of the camera (the shadow offset along the camera's horizontal
// viewing direction) from the side of the lights of the last light commit,
// at their distance from the camera (at most the shadow range).
#pragma once

#include <optional>

#include "render/gl/matrix16.hpp"

namespace zy {

struct ShadowParameters;
struct ViewInfo;

struct ShadowSettings {
  float fieldOfView = 0.7853982f;  // 45 degrees
  float range = 100.0f;
  float nearPlane = 1.0f;
  float farPlane = 10000.0f;
  int width = 1024;
  int height = 1024;
  float offsetFactor = 2.0f;
  float offsetUnits = 4.0f;
  float offset = 0.0f;
  int passState = 0;  // the shadow pass state while the view is drawn

  void TakeFrom(const ShadowParameters& target, int target_width, int target_height);
};

// The shadow camera's world transform. Without lights it looks straight
// down from the shadow range above the focus point.
Matrix16 ShadowCamera(const ViewInfo& view, const std::optional<Point3>& light_average,
                      const ShadowSettings& settings);

// A camera transform at `eye` looking at `focus` (forward is -z).
Matrix16 LookAt(const Point3& eye, const Point3& focus);

}  // namespace zy
