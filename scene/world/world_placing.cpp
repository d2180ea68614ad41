// Adding placed objects (the editing commands' way into the world): the
// triangles of their meshes go into the octree for collision and their
// regions into its leaves for drawing. A tree that cannot hold an object's
// bounds is rebuilt once, large enough for every filed object, and given
// back every filed object's triangles and regions with its two graphs.
#include <cmath>

#include "platform/log.hpp"
#include "scene/world/oct_geometry.hpp"
#include "scene/world/world_data.hpp"

namespace zy {
namespace {

bool HasCollisionMesh(const ZyWorldObject& object) {
  return object.mesh && object.mesh->noCollision == 0;
}

}  // namespace

ZyWorldObject* ZyWorldData::AddPlaced(std::unique_ptr<ZyWorldObject> object) {
  ZyWorldObject* filed = File(std::move(object));
  if (!filed) return nullptr;
  AddCollisionGeometry(*filed);
  PlaceObjectRegion(*filed);
  return filed;
}

ZyOctTree& ZyWorldData::EnsureTree() {
  if (!m_tree) SetTree(std::make_unique<ZyOctTree>(ZyOctTree::kDefaultHalfSize));
  return *m_tree;
}

// A tree that has to grow for the object is rebuilt with every filed
// object's triangles, this one's among them.
void ZyWorldData::AddCollisionGeometry(ZyWorldObject& object) {
  if (!HasCollisionMesh(object)) return;
  if (!IsFiniteBox(object.bounds)) {
    LogLineNumber(u"ZyWorldData AddPlaced found bounds that are not finite, no collision for object",
                  object.id);
    return;
  }
  ZyOctTree& tree = EnsureTree();
  if (!BoxInsideBox(object.bounds, tree.Box())) {
    GrowTreeFor(object.bounds);
    return;
  }
  tree.AddMeshTriangles(*object.mesh, object.Matrix(), object.id);
}

// The regions are placed before the class changes: a region the tree
// refuses (not finite, logged there) leaves the object drawn as it was.
void ZyWorldData::PlaceObjectRegion(ZyWorldObject& object) {
  ZyOctTree& tree = EnsureTree();
  if (RegionIsEmpty(object.region)) return;
  if (!tree.PlaceRegion(object.region, object.id)) return;
  DropFromAlwaysDrawn(&object);
  object.alwaysDrawnClass = 0;
}

// The new size holds `bounds` and the bounds of every filed object with
// collision triangles, so giving them back never asks for another growth.
bool ZyWorldData::GrowTreeFor(const ZyBox& bounds) {
  ZyBox needed = bounds;
  const std::vector<ZyWorldObject*> objects = Objects();
  for (const ZyWorldObject* object : objects) {
    if (HasCollisionMesh(*object) && IsFiniteBox(object->bounds)) needed.Extend(object->bounds);
  }
  const std::optional<float> half = OctHalfSizeToHold(std::fabs(m_tree->Box().max.z), needed);
  if (!half) {
    LogLine(u"ZyWorldData AddPlaced cannot grow the octree to hold the objects' bounds");
    return false;
  }
  auto grown = std::make_unique<ZyOctTree>(*half);
  grown->SetGraph(0, m_tree->TakeGraph(0));
  grown->SetGraph(1, m_tree->TakeGraph(1));
  SetTree(std::move(grown));
  for (ZyWorldObject* object : objects) {
    if (HasCollisionMesh(*object) && IsFiniteBox(object->bounds)) {
      m_tree->AddMeshTriangles(*object->mesh, object->Matrix(), object->id);
    }
    PlaceObjectRegion(*object);
  }
  return true;
}

}  // namespace zy
