// CZyMesh, CZyVertex and CZyIndecie: construction and the working copy. The
// record reads and writes follow with the visual-file work.
#include "scene/mesh.hpp"

namespace zy {

// The ZyFileIO base is default-constructed rather than copied; only the format fields are taken,
// through operator=.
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

// Returns false without touching the file, so no vertex record reads or writes.
bool CZyVertex::Serialize(ZyFileIO&) { return false; }

int32_t CZyVertex::ComputeStride() const {
  // Floats per vertex: 3 for position, 3 each for normal, tangent and binormal, 4 for colour, 2
  // per coordinate set, 8 for deformation; the defaults give 3 + 3 + 2 = 8, matching the default
  // stride.
  return 3 + 3 * (normals + tangents + binormals) + 4 * colour + 2 * texCoordSets + 8 * deformation;
}

// Stride is compared too, so equal flags with a stale stride count as different formats.
bool CZyVertex::SameFormat(const CZyVertex& o) const {
  return texCoordSets == o.texCoordSets && tangents == o.tangents && binormals == o.binormals &&
         normals == o.normals && colour == o.colour && deformation == o.deformation &&
         primitiveKind == o.primitiveKind && stride == o.stride;
}

CZyIndecie::CZyIndecie(const CZyIndecie& other) : ZyFileIO() { *this = other; }

CZyIndecie& CZyIndecie::operator=(const CZyIndecie& other) {
  type = other.type;
  indices16 = other.indices16;
  indices32 = other.indices32;
  return *this;
}

CZyIndecie::~CZyIndecie() = default;

bool CZyIndecie::Serialize(ZyFileIO&) { return false; }

CZyMesh::CZyMesh() : material(std::make_unique<ZyMaterial>()) {}

CZyMesh::~CZyMesh() = default;

bool CZyMesh::Serialize(ZyFileIO&) { return false; }

bool CZyMesh::HasRecord() const { return false; }

void CZyMesh::MakeWorkingCopy() {
  // This early return also skips the sub-meshes: they get working copies only when this mesh is
  // deformable.
  if (!format || !format->deformation) return;
  deformed = 1;
  workingCopy = vertices;
  for (auto& sub : subMeshes) sub->MakeWorkingCopy();
}

}  // namespace zy
