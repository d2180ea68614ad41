// CZyMesh: the record stub the scene graph links against.
#include "scene/mesh.hpp"

namespace zy {

CZyMesh::~CZyMesh() = default;

bool CZyMesh::Serialize(ZyFileIO&) { return false; }

}  // namespace zy
