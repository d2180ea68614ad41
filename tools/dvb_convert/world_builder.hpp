// A converted visual -> the world a world file (".zyx") holds: one world
// object per node mesh, placed by the node's frame, and an octree holding
// every triangle of every object.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/records/box.hpp"
#include "scene/records/visual.hpp"
#include "scene/world/world_data.hpp"

namespace zy {

struct WorldSettings {
  std::u16string folder;
  // Set: objects get class 0 and, as their region, their bounds grown by
  // this many feet. Unset: objects are always drawn (class 1, no region).
  std::optional<float> regionMargin;
};

// The objects take the node names (made unique ignoring letter case, as
// the world looks names up), identifiers from 1 in node order, the node
// meshes (shared with the visual) and their frames' matrices. Logs one line
// and returns nullptr when the visual has no node with a mesh or a bound is
// not finite.
std::unique_ptr<ZyWorldData> BuildWorld(const ZyVisual& visual, const WorldSettings& settings);

// The octree's half size for these boxes: 2000 doubled until the cube
// from -s to s holds every box; nullopt when a box is not finite.
std::optional<float> OctTreeHalfSizeFor(const std::vector<ZyBox>& boxes);

}  // namespace zy
