// CZyMesh: the drawable geometry of a node. This is the part the scene graph
// relies on (its record, its bounds, its working copy); the vertex and index
// buffers, the material and the ".dvb" record layout join it with the mesh
// work. Nodes hold meshes through std::shared_ptr so geometry an entity still
// draws outlives the visual it was loaded with.
#pragma once

#include "assets/file_io.hpp"
#include "scene/box.hpp"

namespace zy {

class CZyMesh : public ZyFileIO {
 public:
  CZyMesh() = default;
  ~CZyMesh() override;
  // Until the mesh record lands nothing can be read or written: a node that
  // says it has a mesh stops its visual's read there.
  bool Serialize(ZyFileIO& file) override;

  // Whether Serialize would write a record (it needs vertices, a stride and
  // a format); a node without one writes has-mesh 0.
  bool HasRecord() const { return false; }
  // Gives a deformable mesh a fresh working copy of its vertices.
  void MakeWorkingCopy() {}

  ZyBox bounds;
};

}  // namespace zy
