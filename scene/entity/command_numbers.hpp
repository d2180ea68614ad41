// Argument checks shared by the entity and physics command handlers: public
// uids must be whole unsigned numbers, and numbers that reach positions and
// forces must be finite (one NaN would spread through every later step).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/matrix4.hpp"
#include "script/command_call.hpp"

namespace zy {

// Decimal or "0x" hexadecimal digits after optional blanks, nothing else,
// at most 32 bits.
std::optional<uint32_t> ParsePuid(std::u16string_view text);

// Argument `index` as a float; a value that is not finite as a float logs
// "<command> refused a number that is not finite:" with the argument.
std::optional<float> FiniteArg(const CommandCall& call, int index);
// Arguments first .. first + count - 1; all must be finite.
bool FiniteArgs(const CommandCall& call, int first, int count, float* out);

// Nine numbers (forward | up | position, the dynamic-value matrix text) or
// sixteen (the matrix elements in order), separated by "|"; nullopt when
// the text is neither or a number is not finite.
std::optional<Matrix4> ParseMatrixText(std::u16string_view text);

bool IsFiniteMatrix(const Matrix4& m);

}  // namespace zy
