// Strict puid parsing, finite-number arguments and matrix text.
#include "scene/entity/command_numbers.hpp"

#include <cmath>
#include <vector>

#include "base/conversions.hpp"
#include "base/float_text.hpp"
#include "platform/log.hpp"

namespace zy {
namespace {

int DigitIn(char16_t c, int base) {
  // The value 99 stands for a non-digit and is at least every base, so it maps to -1; 'a' in base
  // 10 gives 10, which also maps to -1.
  int value = 99;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  return value < base ? value : -1;
}

std::vector<std::u16string_view> SplitBars(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find(u'|', start);
    // An npos count takes the rest of the text. Empty pieces are kept: "a||b" gives "a", "", "b",
    // and text with no bar gives one piece.
    parts.push_back(text.substr(start, bar == std::u16string_view::npos ? bar : bar - start));
    if (bar == std::u16string_view::npos) return parts;
    start = bar + 1;
  }
}

}  // namespace

std::optional<uint32_t> ParsePuid(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  int base = 10;
  if (text.substr(i).starts_with(u"0x") || text.substr(i).starts_with(u"0X")) {
    base = 16;
    i += 2;
  }
  // Empty text, blanks alone, or a bare "0x" give no number.
  if (i >= text.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitIn(text[i], base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after every digit, so the value stays below 2^32 before each multiply and the 64-bit
    // product cannot overflow.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

std::optional<float> FiniteArg(const CommandCall& call, int index) {
  // Narrowed to float first, so a finite double beyond the float range becomes infinite and is
  // refused.
  const float value = static_cast<float>(call.Float(index));
  if (std::isfinite(value)) return value;
  LogLinePair(std::u16string(call.Name()) + u" refused a number that is not finite",
              call.Arg(index));
  return std::nullopt;
}

bool FiniteArgs(const CommandCall& call, int first, int count, float* out) {
  // Stops at the first refused argument; `out` is filled only up to that point.
  for (int i = 0; i < count; ++i) {
    const std::optional<float> value = FiniteArg(call, first + i);
    if (!value) return false;
    out[i] = *value;
  }
  return true;
}

bool IsFiniteMatrix(const Matrix4& m) {
  for (float value : m) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

std::optional<Matrix4> ParseMatrixText(std::u16string_view text) {
  const std::vector<std::u16string_view> parts = SplitBars(text);
  std::optional<Matrix4> matrix;
  // Sixteen or more pieces take the first sixteen and ignore the rest; fewer, nine included, go to
  // MatrixFromText.
  if (parts.size() >= 16) {
    Matrix4 m{};
    for (size_t i = 0; i < 16; ++i) m[i] = static_cast<float>(ToFloat(parts[i]));
    matrix = m;
  } else {
    matrix = MatrixFromText(text);
  }
  // The finiteness check applies to both paths.
  if (!matrix || !IsFiniteMatrix(*matrix)) return std::nullopt;
  return matrix;
}

}  // namespace zy
