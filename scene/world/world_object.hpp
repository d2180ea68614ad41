// ZyWorldObject: one placed object of the static world, a mesh and/or a
// light with a name, an editor folder, a world matrix (its frame), the
// bounds of its mesh in world space, and the region it may be seen from.
// A reference (reference base 1 or more) draws the mesh of the primary
// object with that identifier and shares it. Links name other objects by
// identifier; they are looked up when used, so a deleted object leaves no
// dangling link behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/records/box.hpp"
#include "scene/records/frame.hpp"
#include "scene/records/light.hpp"

namespace zy {

class ZyWorldObject : public ZyFileIO {
 public:
  ZyWorldObject() = default;
  ~ZyWorldObject() override;
  ZyWorldObject(const ZyWorldObject&) = delete;
  ZyWorldObject& operator=(const ZyWorldObject&) = delete;

  // The world object record. A reference's mesh is not written (its base's is).
  bool Serialize(ZyFileIO& file) override;

  bool IsReference() const { return referenceBase >= 1; }
  const Matrix4& Matrix() const { return frame.matrix; }
  // The name's lookup key (upper case), kept with the name.
  const std::u16string& Key() const { return m_key; }
  void SetName(std::u16string text);
  const std::u16string& Name() const { return m_name; }
  // Filed under the always-drawn class: a class other than 0 and something
  // to draw (a mesh that is not hidden, or no mesh but a light).
  bool FiledAsAlwaysDrawn() const;

  int32_t referenceBase = 0;
  std::u16string folder;
  int32_t id = 0;
  ZyFrame frame;
  ZyBox bounds;
  ZyBox region;
  uint8_t alwaysDrawnClass = 0;
  std::shared_ptr<CZyMesh> mesh;  // a reference shares its base's
  std::unique_ptr<ZyLight> light;
  std::vector<int32_t> links;  // identifiers of the objects it suppresses
  int32_t timeOffset = 0;
  // DisableCollision clears it: the entities' collision tests pass through
  // the object's triangles (not written to world files).
  bool collisionEnabled = true;

 private:
  std::u16string m_name;
  std::u16string m_key;
};

// An empty region (no extent in x and none in y) keeps the object out of
// the octree's region lists.
bool RegionIsEmpty(const ZyBox& region);

}  // namespace zy
