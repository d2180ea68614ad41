// 4 x 4 float matrices as the engine stores them: sixteen floats in the
// order glLoadMatrixf takes, translation in elements 12, 13 and 14. Products
// are written for row vectors: in Multiply(a, b) a point is moved by a first.
#pragma once

#include <array>

namespace zy {

using Matrix16 = std::array<float, 16>;
constexpr Matrix16 kIdentity16 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The transform that applies `first`, then `second`.
Matrix16 Multiply(const Matrix16& first, const Matrix16& second);

// Inverse of an affine transform (rotation, scale, translation); the
// identity when the transform is singular.
Matrix16 AffineInverse(const Matrix16& m);

}  // namespace zy
