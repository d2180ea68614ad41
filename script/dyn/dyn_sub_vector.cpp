// Sub-functions of VECTOR, MATRIX and BINARY values: components, lengths and
// the matrix text of a position; setting vector components and a matrix's
// translation.
#include <cmath>

#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_sub_call.hpp"

namespace zy {
namespace {

// x, y, z of the vector, or translation elements 12, 13, 14 of the matrix.
float* Component(const SubContext& c) {
  // The id kX and the two ids after it map to axes 0 to 2. Any other id gives nullptr, which
  // callers read as "not a component".
  const int axis = static_cast<int>(c.call.id) - static_cast<int>(SubId::kX);
  if (axis < 0 || axis > 2) return nullptr;
  // A matrix stores its translation in elements 12, 13 and 14, so X, Y and Z on a matrix address
  // those.
  if (c.value.type == DYN_MATRIX) return &c.value.matrix[static_cast<size_t>(12 + axis)];
  float* xyz[3] = {&c.value.vector.x, &c.value.vector.y, &c.value.vector.z};
  return xyz[axis];
}

bool SetComponent(const SubContext& c, std::u16string_view text) {
  float* component = Component(c);
  // Ids that are not components are logged and the set is refused.
  if (!component) {
    LogLinePair(u"SubFunctionProcessSet Unknown sub-function ", c.call.text);
    return false;
  }
  *component = static_cast<float>(ToFloat(text));
  return true;
}

std::u16string NowText(const SubContext& c) {
  return FormatUnsigned(c.system.ValueClock().NowMs());
}

}  // namespace

DynRead ReadVectorSub(const SubContext& c, std::u16string& out) {
  const DynVector& v = c.value.vector;
  // Component reads are handled before the switch, so kX and the two ids after it never reach it.
  if (const float* component = Component(c)) return FloatResult(c, *component, out);
  switch (c.call.id) {
    case SubId::kLength:
      // The components are widened to double before squaring.
      return FloatResult(c, std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z),
                         out);
    case SubId::kMatrixString: {
      // Builds the identity matrix with the vector as its translation.
      DynMatrix m = kIdentityMatrix;
      m[12] = v.x;
      m[13] = v.y;
      m[14] = v.z;
      out = MatrixToText(m);
      return DynRead::kDone;
    }
    case SubId::kGetCurrentTime: out = NowText(c); return DynRead::kDone;
    default: return UnknownForType(c, u"DYN_VECTOR");
  }
}

DynRead ReadMatrixSub(const SubContext& c, std::u16string& out) {
  if (const float* component = Component(c)) return FloatResult(c, *component, out);
  return UnknownForType(c, u"DYN_MATRIX");
}

DynRead ReadBinarySub(const SubContext& c, std::u16string& out) {
  switch (c.call.id) {
    case SubId::kLength: out = FormatUnsigned(c.value.binary.size()); return DynRead::kDone;
    case SubId::kGetCurrentTime: out = NowText(c); return DynRead::kDone;
    default: return UnknownForType(c, u"DYN_BINARY");
  }
}

bool SetVectorSub(const SubContext& c, std::u16string_view text) {
  // Setting Length reports success but changes nothing.
  if (c.call.id == SubId::kLength) return true;  // accepted, no effect
  return SetComponent(c, text);
}

bool SetMatrixSub(const SubContext& c, std::u16string_view text) { return SetComponent(c, text); }

}  // namespace zy
