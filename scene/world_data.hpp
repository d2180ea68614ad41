// ZyWorldData: the world objects, their folders and the octree.
#pragma once

namespace zy {

class ZyWorldData {
 public:
  virtual ~ZyWorldData() = default;
  void ClearAllObjects() {}
};

}  // namespace zy
