// CZyVertex: the vertex format record, new (marked 'n') and old layouts.
#include "scene/mesh/mesh.hpp"
#include "scene/records/record_stream.hpp"

namespace zy {
namespace {
constexpr uint8_t kFormatMarker = 'n';
constexpr int32_t kFormatVersion = 2;
}  // namespace

CZyVertex::CZyVertex(const CZyVertex& other) : ZyFileIO() { *this = other; }

CZyVertex& CZyVertex::operator=(const CZyVertex& other) {
  texCoordSets = other.texCoordSets;
  tangents = other.tangents;
  binormals = other.binormals;
  normals = other.normals;
  colour = other.colour;
  deformation = other.deformation;
  primitiveKind = other.primitiveKind;
  stride = other.stride;
  return *this;
}

CZyVertex::~CZyVertex() = default;

// An old record has no marker: its first byte is already the set count, and
// binormals and the primitive kind keep the values they had.
bool CZyVertex::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  uint8_t first = kFormatMarker;
  s.Byte(first);
  if (s.Ok() && s.Reading() && first != kFormatMarker) {
    texCoordSets = first;
    s.Byte(tangents).Byte(normals).Byte(colour).Byte(deformation);
  } else {
    int32_t version = kFormatVersion;
    s.Int(version).Byte(texCoordSets).Byte(tangents).Byte(normals).Byte(colour);
    s.Byte(deformation).Byte(binormals).Int(primitiveKind);
  }
  if (s.Reading()) stride = ComputeStride();
  return s.Ok();
}

int32_t CZyVertex::ComputeStride() const {
  return 3 + 3 * (normals + tangents + binormals) + 4 * colour + 2 * texCoordSets + 8 * deformation;
}

bool CZyVertex::SameFormat(const CZyVertex& o) const {
  return texCoordSets == o.texCoordSets && tangents == o.tangents && binormals == o.binormals &&
         normals == o.normals && colour == o.colour && deformation == o.deformation &&
         primitiveKind == o.primitiveKind && stride == o.stride;
}

}  // namespace zy
