// ZyWorldData: the world objects, their folders and the octree.
#pragma once

#include <vector>

namespace zy {

class CZyMesh;

class ZyWorldData {
 public:
  virtual ~ZyWorldData() = default;
  void ClearAllObjects() {}
  // The meshes of the objects that are not references, in walk order
  // (none until world objects exist).
  std::vector<CZyMesh*> PrimaryObjectMeshes() const { return {}; }
};

}  // namespace zy
