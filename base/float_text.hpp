// Text forms of numbers used by dynamic values: the general float-to-text
// rule ("%-#.*g" with 12 significant digits, then trimmed: ".5", "3",
// "10.25", ".0") and the matrix text (forward | up | position, "%.2f").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/matrix4.hpp"

namespace zy {

std::u16string FloatToText(double value);

// Nine "%.2f" numbers joined by "|": forward x,y,z | up x,y,z | position x,y,z.
std::u16string MatrixToText(const Matrix4& matrix);
// Nine numbers separated by "|"; the rotation is rebuilt from forward and up.
// nullopt when there are fewer than nine numbers, or when forward or up is
// zero or the two are parallel (no rotation can be built from them).
std::optional<Matrix4> MatrixFromText(std::u16string_view text);
// The starting matrix of a new matrix value: the identity without a text,
// and also for a text that does not parse (logged with the value's name).
Matrix4 NewMatrixValue(std::u16string_view name, std::optional<std::u16string_view> text);

}  // namespace zy
