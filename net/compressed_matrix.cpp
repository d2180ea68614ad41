// Compressing and expanding matrices of binary blocks.
#include "net/compressed_matrix.hpp"

#include <cmath>

#include "net/wire_bytes.hpp"

namespace zy {
namespace {

struct Vec3 {
  float x, y, z;
};

// Scaled components of a matrix with scale or shear may leave -1..1, and a
// NaN has no byte at all: both are kept inside the signed byte's range.
uint8_t ScaledByte(float component) {
  float scaled = std::trunc(component * 127.0f);
  if (!(scaled == scaled)) scaled = 0.0f;
  if (scaled > 127.0f) scaled = 127.0f;
  if (scaled < -127.0f) scaled = -127.0f;
  return static_cast<uint8_t>(static_cast<int8_t>(scaled));
}

Vec3 ByteVector(const uint8_t* p) {
  return {static_cast<int8_t>(p[0]) / 127.0f, static_cast<int8_t>(p[1]) / 127.0f,
          static_cast<int8_t>(p[2]) / 127.0f};
}

// A zero vector is divided by 0.001 instead of its length, as the format
// has always done, so it stays zero rather than becoming NaN.
Vec3 Normalized(Vec3 v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length == 0.0f) length = 0.001f;
  return {v.x / length, v.y / length, v.z / length};
}

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void SetRow(DynMatrix& m, int row, Vec3 v) {
  m[4 * row] = v.x;
  m[4 * row + 1] = v.y;
  m[4 * row + 2] = v.z;
}

}  // namespace

CompressedMatrix CompressMatrix(const DynMatrix& m) {
  // With row vectors, (0,0,-1) rotated is minus the third row and (0,1,0) the second.
  const float forward[3] = {-m[8], -m[9], -m[10]};
  const float up[3] = {m[4], m[5], m[6]};
  CompressedMatrix bytes{};
  for (int i = 0; i < 3; ++i) {
    bytes[i] = ScaledByte(forward[i]);
    bytes[3 + i] = ScaledByte(up[i]);
  }
  wire::PutF32(bytes.data() + 8, m[12]);
  wire::PutF32(bytes.data() + 12, m[13]);
  wire::PutF32(bytes.data() + 16, m[14]);
  return bytes;
}

DynMatrix ExpandCompressedMatrix(const uint8_t* bytes) {
  DynMatrix m = kIdentityMatrix;
  m[12] = wire::GetF32(bytes + 8);
  m[13] = wire::GetF32(bytes + 12);
  m[14] = wire::GetF32(bytes + 16);
  const Vec3 up = Normalized(ByteVector(bytes + 3));
  const Vec3 forward = Normalized(ByteVector(bytes));
  const Vec3 back = {-forward.x, -forward.y, -forward.z};
  SetRow(m, 0, Cross(up, back));
  SetRow(m, 1, up);
  SetRow(m, 2, back);
  return m;
}

}  // namespace zy
