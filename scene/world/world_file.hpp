// World files (".zyx"): a version, the objects, and the octree when the
// world has one. A file is read whole into its own objects before any of it
// replaces the world, so a damaged file leaves the current world as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/file_io.hpp"
#include "scene/world/world_data.hpp"

namespace zy {

struct ZyWorldFile {
  static constexpr int32_t kVersion = 1;
  std::vector<std::unique_ptr<ZyWorldObject>> objects;
  std::unique_ptr<ZyOctTree> tree;  // null: the file carries none
};

// False for a damaged or cut short file (then `out` holds nothing of it).
bool ReadWorldFile(ZyFileIO& file, ZyWorldFile& out);
bool WriteWorldFile(ZyFileIO& file, const ZyWorldData& world);

// Folder files: a count, then that many object records.
bool ReadObjectList(ZyFileIO& file, std::vector<std::unique_ptr<ZyWorldObject>>& out);
bool WriteObjectList(ZyFileIO& file, const std::vector<ZyWorldObject*>& objects);

}  // namespace zy
