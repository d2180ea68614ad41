// Matrix product and the affine inverse (3 x 3 block by cofactors).
#include "render/matrix16.hpp"

#include <cmath>

namespace zy {

Matrix16 Multiply(const Matrix16& first, const Matrix16& second) {
  Matrix16 out{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += first[r * 4 + k] * second[k * 4 + c];
      out[r * 4 + c] = sum;
    }
  }
  return out;
}

Matrix16 AffineInverse(const Matrix16& m) {
  auto a = [&m](int r, int c) { return m[r * 4 + c]; };
  const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  if (std::fabs(det) < 1e-12f) return kIdentity16;
  const float f = 1.0f / det;
  Matrix16 inv = kIdentity16;
  inv[0] = c00 * f;
  inv[1] = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * f;
  inv[2] = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * f;
  inv[4] = c01 * f;
  inv[5] = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * f;
  inv[6] = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * f;
  inv[8] = c02 * f;
  inv[9] = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * f;
  inv[10] = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * f;
  // A point p maps to p * A + t, so the inverse moves by -t * inverse(A).
  for (int c = 0; c < 3; ++c) {
    inv[12 + c] = -(m[12] * inv[c] + m[13] * inv[4 + c] + m[14] * inv[8 + c]);
  }
  return inv;
}

}  // namespace zy
