// Unprojecting: a point on the far plane in clip space, taken back through
// the inverse of view * projection, with the perspective divide.
#include "render/world/pick_ray.hpp"

#include <array>
#include <cmath>

#include "base/vector3.hpp"

namespace zy {
namespace {

// Row vector v (four components) times m.
std::array<float, 4> TimesMatrix(const std::array<float, 4>& v, const Matrix16& m) {
  std::array<float, 4> out{};
  for (size_t j = 0; j < 4; ++j) {
    for (size_t i = 0; i < 4; ++i) out[j] += v[i] * m[i * 4 + j];
  }
  return out;
}

}  // namespace

std::optional<PickRay> PickRayThrough(const Matrix16& camera, const Matrix16& projection,
                                      int width, int height, float x, float y, float length) {
  if (width <= 0 || height <= 0 || !(length > 0.0f)) return std::nullopt;
  const Matrix16 view = AffineInverse(camera);
  const Matrix16 unproject = InverseMatrix4(Multiply(view, projection));
  const float ndc_x = 2.0f * (x + 0.5f) / float(width) - 1.0f;
  const float ndc_y = 1.0f - 2.0f * (y + 0.5f) / float(height);
  const std::array<float, 4> far_point = TimesMatrix({ndc_x, ndc_y, 1.0f, 1.0f}, unproject);
  if (!(std::fabs(far_point[3]) > 0.0f)) return std::nullopt;
  const Point3 through{far_point[0] / far_point[3], far_point[1] / far_point[3],
                       far_point[2] / far_point[3]};
  const Point3 start = MatrixPosition(camera);
  const Point3 direction = Normalized(through - start);
  if (!IsFinite(direction) || IsZero(direction)) return std::nullopt;
  return PickRay{start, start + direction * length};
}

}  // namespace zy
