// 4x4 inverse by 2x2 sub-determinants (Laplace expansion over row pairs),
// and point transforms.
#include "base/matrix4.hpp"

#include <cmath>

namespace zy {
namespace {

using Rows = double[4][4];

// The 2x2 determinants of rows 0-1 (a) and rows 2-3 (b) over every pair of
// columns, shared by the sixteen entries of the adjugate.
struct PairDeterminants {
  // Entry i covers column pair i of ComputePairs' table, so a[i] and b[5 - i] always span
  // complementary columns.
  double a[6];
  double b[6];
};

PairDeterminants ComputePairs(const Rows& m) {
  PairDeterminants p{};
  const int cols[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  for (int i = 0; i < 6; ++i) {
    const int c0 = cols[i][0];
    const int c1 = cols[i][1];
    p.a[i] = m[0][c0] * m[1][c1] - m[0][c1] * m[1][c0];
    p.b[i] = m[2][c0] * m[3][c1] - m[2][c1] * m[3][c0];
  }
  return p;
}

// Each entry is the cofactor of the transposed position: a 3x3 minor expanded along one row, using
// the other two rows' pair determinants. Result columns 0-1 use b and columns 2-3 use a.
void Adjugate(const Rows& m, const PairDeterminants& p, Rows& inv) {
  const double* a = p.a;
  const double* b = p.b;
  inv[0][0] = m[1][1] * b[5] - m[1][2] * b[4] + m[1][3] * b[3];
  inv[1][0] = -m[1][0] * b[5] + m[1][2] * b[2] - m[1][3] * b[1];
  inv[2][0] = m[1][0] * b[4] - m[1][1] * b[2] + m[1][3] * b[0];
  inv[3][0] = -m[1][0] * b[3] + m[1][1] * b[1] - m[1][2] * b[0];
  inv[0][1] = -m[0][1] * b[5] + m[0][2] * b[4] - m[0][3] * b[3];
  inv[1][1] = m[0][0] * b[5] - m[0][2] * b[2] + m[0][3] * b[1];
  inv[2][1] = -m[0][0] * b[4] + m[0][1] * b[2] - m[0][3] * b[0];
  inv[3][1] = m[0][0] * b[3] - m[0][1] * b[1] + m[0][2] * b[0];
  inv[0][2] = m[3][1] * a[5] - m[3][2] * a[4] + m[3][3] * a[3];
  inv[1][2] = -m[3][0] * a[5] + m[3][2] * a[2] - m[3][3] * a[1];
  inv[2][2] = m[3][0] * a[4] - m[3][1] * a[2] + m[3][3] * a[0];
  inv[3][2] = -m[3][0] * a[3] + m[3][1] * a[1] - m[3][2] * a[0];
  inv[0][3] = -m[2][1] * a[5] + m[2][2] * a[4] - m[2][3] * a[3];
  inv[1][3] = m[2][0] * a[5] - m[2][2] * a[2] + m[2][3] * a[1];
  inv[2][3] = -m[2][0] * a[4] + m[2][1] * a[2] - m[2][3] * a[0];
  inv[3][3] = m[2][0] * a[3] - m[2][1] * a[1] + m[2][2] * a[0];
}

}  // namespace

Matrix4 InverseMatrix4(const Matrix4& m) {
  Rows rows;
  for (int col = 0; col < 4; ++col) {
    // The matrix is transposed here and back again below. Since the inverse of a transpose is the
    // transpose of the inverse, the result does not depend on which way the layout is read.
    for (int row = 0; row < 4; ++row) rows[row][col] = m[col * 4 + row];
  }
  const PairDeterminants p = ComputePairs(rows);
  // Expansion over rows 0-1 multiplies each a[i] by the complementary b[5 - i] with alternating
  // signs. The identity has only a[0] = b[5] = 1, so its det is 1.
  const double det = p.a[0] * p.b[5] - p.a[1] * p.b[4] + p.a[2] * p.b[3] + p.a[3] * p.b[2] -
                     p.a[4] * p.b[1] + p.a[5] * p.b[0];
  if (det == 0.0 || !std::isfinite(det)) return kIdentityMatrix4;
  Rows inv;
  Adjugate(rows, p, inv);
  Matrix4 out{};
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) out[col * 4 + row] = static_cast<float>(inv[row][col] / det);
  }
  return out;
}

Point3 TransformPoint(const Matrix4& m, const Point3& p) {
  // The fourth column is ignored, so there is no perspective divide.
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Matrix4 Multiply(const Matrix4& first, const Matrix4& second) {
  Matrix4 out{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      // The sum is done in float. Since a point becomes p * first * second, a translation by 1,0,0
      // followed by a scale of 2 moves the origin to 2,0,0.
      for (int k = 0; k < 4; ++k) sum += first[r * 4 + k] * second[k * 4 + c];
      out[r * 4 + c] = sum;
    }
  }
  return out;
}

Matrix4 AffineInverse(const Matrix4& m) {
  auto a = [&m](int r, int c) { return m[r * 4 + c]; };
  // Cofactors of row 0 of the upper-left 3x3, giving its determinant by expansion along that row.
  const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  // The test uses the absolute value, so mirroring transforms still invert. A uniform scale of
  // 1e-5 (det 1e-15) falls under it.
  if (std::fabs(det) < 1e-12f) return kIdentityMatrix4;
  const float f = 1.0f / det;
  Matrix4 inv = kIdentityMatrix4;
  // These are adjugate entries divided by det. Elements 3, 7, 11 and 15 keep the identity's 0, 0,
  // 0, 1.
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
    // A pure translation by 5,0,0 leaves A the identity, so the inverse translates by -5,0,0.
    inv[12 + c] = -(m[12] * inv[c] + m[13] * inv[4 + c] + m[14] * inv[8 + c]);
  }
  return inv;
}

}  // namespace zy
