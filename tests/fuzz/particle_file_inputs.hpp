// Seeds of the particle-file fuzz target: files of each record version,
// every emitter shape, random and sequential frames, a late first key.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "scene/particle_bytes.hpp"

namespace zy::fuzz {

inline void WriteParticleFileSeeds(const std::filesystem::path& folder) {
  namespace t = zy::testing;
  std::filesystem::create_directories(folder);
  auto write = [&folder](const std::string& name, const t::RecordBytes& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes.Str();
  };
  t::PsySystemFixture sphere;
  sphere.version = 1;
  sphere.name = u"Sphere";
  sphere.shape = 1;
  sphere.emitterSize = {2.5f, 0, 0};
  sphere.sequential = 0;
  t::PsySystemFixture box;
  box.version = 2;
  box.name = u"Box";
  box.shape = 2;
  box.emitterSize = {1, 0.5f, 3};
  box.grid = 4;
  box.spriteCount = 16;
  box.sizeMin = 1;
  box.sizeMax = 5;
  t::PsySystemFixture late;
  late.keys = {{200, {0, 45, 0, 1, 0, 0, 1, 2, 1, 1, 0.5f, 0}}, {600, {}}};
  write("three", t::PsyFile({t::PsySystemFixture(), sphere, box}));
  write("late_key", t::PsyFile({late}));
  write("empty", t::PsyFile({}));
}

}  // namespace zy::fuzz
