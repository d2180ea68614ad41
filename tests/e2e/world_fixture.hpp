// Worlds for the end-to-end tests, made with the engine's own classes and
// written with its world file writer: an emissive quad mesh (its colour
// shows whatever the lights), and the bytes of a world file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "assets/file_io.hpp"
#include "e2e/scene_view.hpp"
#include "platform/text.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_file.hpp"

namespace zy::e2e {

// A square of side 2 * half in the xy plane facing +z, lit only by its
// emission (colour components 0..255).
inline std::shared_ptr<CZyMesh> EmissiveQuadMesh(float half, const std::array<int, 3>& color) {
  auto mesh = std::make_shared<CZyMesh>();
  mesh->format = std::make_unique<CZyVertex>();  // position, normal, one coordinate set
  mesh->vertexCount = 4;
  mesh->vertices = {-half, -half, 0, 0, 0, 1, 0, 0, half,  -half, 0, 0, 0, 1, 1, 0,
                    half,  half,  0, 0, 0, 1, 1, 1, -half, half,  0, 0, 0, 1, 0, 1};
  mesh->floatCount = int32_t(mesh->vertices.size());
  mesh->strideBytes = 32;
  mesh->indices.type = kIndexType16;
  mesh->indices.indices16 = {0, 1, 2, 0, 2, 3};
  mesh->bounds = ZyBox({-half, -half, 0}, {half, half, 0});
  mesh->material = std::make_unique<ZyMaterial>();
  mesh->material->SetAmbient(0, 0, 0, 1);
  mesh->material->SetDiffuse(0, 0, 0, 1);
  mesh->material->SetSpecular(0, 0, 0, 1);
  mesh->material->SetEmission(float(color[0]) / 255, float(color[1]) / 255,
                              float(color[2]) / 255, 1);
  return mesh;
}

// The world as a ".zyx" file's bytes (through a scratch file).
inline std::string WorldFileBytes(const ZyWorldData& world) {
  static int serial = 0;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() /
      ("zy_e2e_world_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
  ZyFileIO file;
  EXPECT_TRUE(file.Open(nullptr, true, Utf8ToUtf16(scratch.string()), ZyFileIO::kWrite));
  EXPECT_TRUE(WriteWorldFile(file, world));
  file.Close();
  std::string bytes = ReadFixtureBytes(scratch);
  std::filesystem::remove(scratch);
  return bytes;
}

}  // namespace zy::e2e
