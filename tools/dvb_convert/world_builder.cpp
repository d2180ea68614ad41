// World objects from the nodes of a visual, then the octree around them.
#include "tools/dvb_convert/world_builder.hpp"

#include <cmath>
#include <set>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/records/upper_key.hpp"
#include "scene/world/oct_tree.hpp"

namespace zy {
namespace {

// Every world object of a converted model is drawn every frame unless it
// is given a region.
constexpr uint8_t kConvertedAlwaysDrawn = 1;

bool BoxIsFinite(const ZyBox& box) {
  for (float v : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool CubeHolds(float half, const ZyBox& box) {
  return box.min.x >= -half && box.min.y >= -half && box.min.z >= -half && box.max.x <= half &&
         box.max.y <= half && box.max.z <= half;
}

// Object names are looked up ignoring letter case: the second "Crate" or
// "crate" becomes "crate_1".
class WorldNameRegistry {
 public:
  std::u16string Claim(const std::u16string& base) {
    std::u16string name = base;
    for (int n = 1; m_taken.count(UpperKey(name)) > 0; ++n) name = base + u"_" + FormatInt(n);
    m_taken.insert(UpperKey(name));
    return name;
  }

 private:
  std::set<std::u16string> m_taken;
};

std::unique_ptr<ZyWorldObject> WorldObjectOf(const ZyNode& node, int32_t id,
                                             const WorldSettings& settings,
                                             WorldNameRegistry& names) {
  auto object = std::make_unique<ZyWorldObject>();
  object->id = id;
  object->SetName(names.Claim(node.Frame().name));
  object->folder = settings.folder;
  object->frame.name = object->Name();
  object->frame.matrix = node.Frame().matrix;
  object->mesh = node.Mesh();
  object->bounds.SetToPlaced(object->mesh->bounds, object->Matrix());
  object->alwaysDrawnClass = kConvertedAlwaysDrawn;
  if (settings.regionMargin) {
    ZyBox region = object->bounds;
    region.Grow(*settings.regionMargin);
    // A region without extent would keep the object out of the octree's
    // lists: such an object stays always drawn.
    if (!RegionIsEmpty(region)) {
      object->region = region;
      object->alwaysDrawnClass = 0;
    }
  }
  return object;
}

// Filed first, so that a leaf that splits while the triangles go in finds
// the regions it hands down.
bool PlaceInOctTree(ZyWorldData& world) {
  std::vector<ZyBox> bounds;
  for (const ZyWorldObject* object : world.Objects()) bounds.push_back(object->bounds);
  const std::optional<float> half = OctTreeHalfSizeFor(bounds);
  if (!half) return false;
  world.SetTree(std::make_unique<ZyOctTree>(*half));
  ZyOctTree& tree = *world.Tree();
  for (const ZyWorldObject* object : world.Objects()) {
    tree.AddMeshTriangles(*object->mesh, object->Matrix(), object->id);
    if (object->alwaysDrawnClass == 0) tree.PlaceRegion(object->region, object->id);
  }
  return true;
}

}  // namespace

std::optional<float> OctTreeHalfSizeFor(const std::vector<ZyBox>& boxes) {
  float half = ZyOctTree::kDefaultHalfSize;
  for (const ZyBox& box : boxes) {
    if (!BoxIsFinite(box)) return std::nullopt;
    while (!CubeHolds(half, box)) {
      half *= 2.0f;
      if (!std::isfinite(half)) return std::nullopt;
    }
  }
  return half;
}

std::unique_ptr<ZyWorldData> BuildWorld(const ZyVisual& visual, const WorldSettings& settings) {
  auto world = std::make_unique<ZyWorldData>();
  WorldNameRegistry names;
  int32_t next_id = 1;
  for (const auto& node : visual.Nodes()) {
    if (!node->Mesh()) continue;
    world->File(WorldObjectOf(*node, next_id++, settings, names));
  }
  if (world->Count() == 0) {
    LogLinePair(u"BuildWorld found no mesh for a world object in", visual.Name());
    return nullptr;
  }
  if (!PlaceInOctTree(*world)) {
    LogLinePair(u"BuildWorld cannot size an octree around bounds that are not finite in",
                visual.Name());
    return nullptr;
  }
  return world;
}

}  // namespace zy
