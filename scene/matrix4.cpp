// 4x4 inverse by 2x2 sub-determinants (Laplace expansion over row pairs),
// and point transforms.
#include "scene/matrix4.hpp"

#include <cmath>

namespace zy {
namespace {

using Rows = double[4][4];

// The 2x2 determinants of rows 0-1 (a) and rows 2-3 (b) over every pair of
// columns, shared by the sixteen entries of the adjugate.
struct PairDeterminants {
  double a[6];
  double b[6];
};

// The pairs run in lexicographic order, so a[i] and b[5 - i] always cover complementary columns
// (a[0] over columns 0,1 with b[5] over columns 2,3), the pairing the determinant and adjugate
// use.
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

void Adjugate(const Rows& m, const PairDeterminants& p, Rows& inv) {
  const double* a = p.a;
  const double* b = p.b;
  // inv[r][c] is the cofactor of m[c][r], a 3x3 minor expanded along its leftover row; result
  // columns 0-1 reuse the bottom-pair minors b, and columns 2-3 the top-pair minors a.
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
    // Transposes the column-major array into rows[row][col]; the translation m[12] lands in
    // rows[0][3].
    for (int row = 0; row < 4; ++row) rows[row][col] = m[col * 4 + row];
  }
  const PairDeterminants p = ComputePairs(rows);
  // Each top-pair minor times its complementary bottom-pair minor, with alternating signs; for the
  // identity only a[0] * b[5] is nonzero, giving 1.
  const double det = p.a[0] * p.b[5] - p.a[1] * p.b[4] + p.a[2] * p.b[3] + p.a[3] * p.b[2] -
                     p.a[4] * p.b[1] + p.a[5] * p.b[0];
  // Only an exact zero counts as singular; NaN or infinite input takes the same identity path.
  if (det == 0.0 || !std::isfinite(det)) return kIdentityMatrix4;
  Rows inv;
  Adjugate(rows, p, inv);
  Matrix4 out{};
  for (int col = 0; col < 4; ++col) {
    // Divides in double, narrows to float, and transposes back to column-major order.
    for (int row = 0; row < 4; ++row) out[col * 4 + row] = static_cast<float>(inv[row][col] / det);
  }
  return out;
}

Point3 TransformPoint(const Matrix4& m, const Point3& p) {
  // Elements 3, 7, 11 and 15 are not read, and nothing is divided by w.
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

}  // namespace zy
