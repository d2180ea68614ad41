// Shadow camera placement.
#include "render/frame/shadow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "render/frame/render_target.hpp"
#include "render/frame/view_info.hpp"

namespace zy {
namespace {

struct Vec {
  float x, y, z;
};

Vec Sub(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Yields nothing for a length at or below 1e-6 and, through the negated test, for a NaN length;
// callers pick a fallback with value_or.
std::optional<Vec> Normalized(Vec v) {
  const float length = Length(v);
  if (!(length > 1e-6f)) return std::nullopt;
  return Vec{v.x / length, v.y / length, v.z / length};
}

Point3 Moved(Point3 p, Vec direction, float distance) {
  return {p.x + direction.x * distance, p.y + direction.y * distance, p.z + direction.z * distance};
}

}  // namespace

void ShadowSettings::TakeFrom(const ShadowParameters& target, int target_width, int target_height) {
  fieldOfView = target.fieldOfView;
  range = target.range;
  nearPlane = target.nearPlane;
  farPlane = target.farPlane;
  width = target_width;
  height = target_height;
  offsetFactor = target.offsetFactor;
  offsetUnits = target.offsetUnits;
  offset = target.offset;
  passState = target.value;
}

// Rows hold the camera's x, y and back axes, then the eye as translation, so forward is -z. Near a
// vertical view the up hint switches: eye (0,10,0) on focus (0,0,0) gives back (0,1,0), x (1,0,0),
// y (0,0,-1).
Matrix16 LookAt(const Point3& eye, const Point3& focus) {
  const Vec back = Normalized(Sub(eye, focus)).value_or(Vec{0, 0, 1});
  const bool vertical = std::fabs(back.y) > 0.999f;
  const Vec up_hint = vertical ? Vec{0, 0, -1} : Vec{0, 1, 0};
  const Vec x = Normalized(Cross(up_hint, back)).value_or(Vec{1, 0, 0});
  const Vec y = Cross(back, x);
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, back.x, back.y, back.z, 0, eye.x, eye.y, eye.z, 1};
}

Matrix16 ShadowCamera(const ViewInfo& view, const std::optional<Point3>& light_average,
                      const ShadowSettings& settings) {
  // The camera's forward is minus its z row; dropping y keeps the offset horizontal, and a camera
  // looking straight up or down leaves the focus at the camera.
  const Vec viewing{-view.camera[8], 0.0f, -view.camera[10]};
  Point3 focus = view.position;
  if (const auto flat = Normalized(viewing)) focus = Moved(focus, *flat, settings.offset);
  Vec light_direction{0, 1, 0};
  float distance = settings.range;
  if (light_average) {
    // Distance is measured from the camera and direction from the focus.
    distance = std::min(Length(Sub(*light_average, view.position)), settings.range);
    light_direction = Normalized(Sub(*light_average, focus)).value_or(light_direction);
  }
  // Lights averaging at the camera give distance 0; the range then keeps the eye off the focus.
  if (!(distance > 1e-3f)) distance = settings.range;
  return LookAt(Moved(focus, light_direction, distance), focus);
}

}  // namespace zy
