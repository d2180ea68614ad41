// Float-to-text rule and matrix text.
#include "base/float_text.hpp"

#include <cmath>
#include <vector>

#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

struct Vec3 {
  double x, y, z;
};

double Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// False, with the vector unchanged, when its length is not above 1e-12 or is not finite; the
// negated test also catches a NaN length.
bool Normalise(Vec3& v) {
  const double len = Length(v);
  if (!(len > 1e-12) || !std::isfinite(len)) return false;
  v = {v.x / len, v.y / len, v.z / len};
  return true;
}

}  // namespace

std::u16string FloatToText(double value) {
  if (value == 0.0) value = 0.0;  // -0 would trim down to a bare "-"
  // The # flag keeps the point and the trailing zeros, so the trims below always start from the
  // same shape. For example, 0.5 prints as "0.500000000000", loses its leading zero and trims to
  // ".5", while 3 trims from "3.00000000000" to "3".
  std::u16string text = FormatDouble("%-#.12g", value);
  const size_t sign = (!text.empty() && text[0] == u'-') ? 1 : 0;
  if (text.compare(sign, 2, u"0.") == 0) text.erase(sign, 1);
  size_t exponent = text.find_first_of(u"eE");
  // Without an exponent, zeros are trimmed but never below two characters, which keeps zero as
  // ".0" rather than an empty text.
  if (exponent == std::u16string::npos) {
    while (text.size() > 2 && text.back() == u'0') text.pop_back();
    if (!text.empty() && text.back() == u'.') text.pop_back();
  } else if (exponent > 0 && text[exponent - 1] == u'.') {
    text.erase(exponent - 1, 1);
  }
  return text;
}

std::u16string MatrixToText(const Matrix4& m) {
  // Forward is the negated third row and up is the second. Normalising drops any scale, and a zero
  // row is written as it stands.
  Vec3 forward{-m[8], -m[9], -m[10]};
  Vec3 up{m[4], m[5], m[6]};
  Normalise(forward);
  Normalise(up);
  const double numbers[9] = {forward.x, forward.y, forward.z, up.x, up.y, up.z,
                             m[12],     m[13],     m[14]};
  std::u16string text;
  for (int i = 0; i < 9; ++i) {
    if (i) text += u'|';
    text += FormatDouble("%.2f", numbers[i] == 0.0 ? 0.0 : numbers[i]);
  }
  return text;
}

std::optional<Matrix4> MatrixFromText(std::u16string_view text) {
  std::vector<double> numbers;
  size_t start = 0;
  // Fields after the ninth are ignored. The <= lets an empty last field count, and a field that is
  // not a number reads as 0.
  while (start <= text.size() && numbers.size() < 9) {
    size_t bar = text.find(u'|', start);
    if (bar == std::u16string_view::npos) bar = text.size();
    numbers.push_back(ToFloat(text.substr(start, bar - start)));
    start = bar + 1;
  }
  if (numbers.size() < 9) return std::nullopt;
  Vec3 back{-numbers[0], -numbers[1], -numbers[2]};  // the z axis looks backwards
  Vec3 up{numbers[3], numbers[4], numbers[5]};
  if (!Normalise(back) || !Normalise(up)) return std::nullopt;
  // For example, forward 0,0,-1 and up 0,1,0 give back 0,0,1 and side 1,0,0, which is the identity
  // rotation. Side's length is the sine of the angle between up and back, so parallel vectors fail
  // here. Crossing again then makes up exactly perpendicular to back.
  Vec3 side = Cross(up, back);
  if (!Normalise(side)) return std::nullopt;
  up = Cross(back, side);
  Matrix4 m = kIdentityMatrix4;
  const Vec3 rows[3] = {side, up, back};
  for (int r = 0; r < 3; ++r) {
    m[r * 4 + 0] = static_cast<float>(rows[r].x);
    m[r * 4 + 1] = static_cast<float>(rows[r].y);
    m[r * 4 + 2] = static_cast<float>(rows[r].z);
  }
  m[12] = static_cast<float>(numbers[6]);
  m[13] = static_cast<float>(numbers[7]);
  m[14] = static_cast<float>(numbers[8]);
  return m;
}

Matrix4 NewMatrixValue(std::u16string_view name, std::optional<std::u16string_view> text) {
  if (!text) return kIdentityMatrix4;
  if (auto parsed = MatrixFromText(*text)) return *parsed;
  LogLinePair(u"Matrix string format error defaulting to identity:", name);
  return kIdentityMatrix4;
}

}  // namespace zy
