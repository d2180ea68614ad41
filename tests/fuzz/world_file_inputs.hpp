// Seeds of the world-file fuzz target: the scene tests' sample world (a
// mesh, a reference, a light, regions and links) as a world file with its
// octree (triangles, regions, a navigation graph), as one without, and as
// a folder file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "scene/world_bytes.hpp"

namespace zy::fuzz {

inline void WriteWorldFileSeed(const std::filesystem::path& folder, const std::string& name,
                               const testing::RecordBytes& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes.Str();
}

inline void WriteWorldFileSeeds(const std::filesystem::path& folder) {
  namespace t = zy::testing;
  const auto objects = t::SampleWorldObjects();
  WriteWorldFileSeed(folder, "tree", t::WorldFileRecord(objects, t::SampleWorldTree()));
  WriteWorldFileSeed(folder, "plain", t::WorldFileRecord(objects));
  WriteWorldFileSeed(folder, "folder", t::FolderFileRecord(objects));
}

}  // namespace zy::fuzz
