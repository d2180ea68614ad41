// CZyMesh: construction, the working copy and letting go of GPU buffers.
// The record lives in mesh_record.cpp, the format and index list in
// vertex_format.cpp and index_list.cpp.
#include "scene/mesh/mesh.hpp"

namespace zy {

CZyMesh::CZyMesh() : material(std::make_unique<ZyMaterial>()) {}

CZyMesh::~CZyMesh() = default;

bool CZyMesh::HasRecord() const {
  return format && vertexCount > 0 && strideBytes > 0 && !vertices.empty();
}

void CZyMesh::MakeWorkingCopy() {
  for (auto& sub : subMeshes) sub->MakeWorkingCopy();
  if (!format || !format->deformation) return;
  deformed = 1;
  workingCopy = vertices;
}

void CZyMesh::DropBuffers() {
  bufferPair.reset();
  vertexBuffer = 0;
  indexBuffer = 0;
  drawRange = DrawRange{};
  prepared = false;
}

}  // namespace zy
