// The 20-byte compressed matrix of binary blocks: the rotated forward (0,0,-1)
// and up (0,1,0) vectors as signed bytes scaled by 127, two unused bytes,
// and the translation as three floats. Matrices are row-vector 4 x 4 with
// the translation in elements 12..14.
#pragma once

#include <array>
#include <cstdint>

#include "script/dyn/dyn_value.hpp"

namespace zy {

constexpr size_t kCompressedMatrixSize = 20;
using CompressedMatrix = std::array<uint8_t, kCompressedMatrixSize>;

CompressedMatrix CompressMatrix(const DynMatrix& matrix);
// `bytes` points at 20 readable bytes.
DynMatrix ExpandCompressedMatrix(const uint8_t* bytes);

}  // namespace zy
