// Seeds of the font-file fuzz target: a version 1 and a version 2 record
// with a few ENGLISH glyphs, from the font tests' own writer.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/zyf_fixture.hpp"

namespace zy::fuzz {

inline void WriteFontFileSeeds(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (int32_t version : {1, 2}) {
    testing::ZyfFixture fixture;
    fixture.version = version;
    fixture.entries[32] = {6, 0.0f, 0.0f};
    fixture.entries[65] = {12, 0.25f, 0.5f};
    fixture.entries[200] = {9, 0.75f, 0.125f};
    const std::vector<uint8_t> bytes = fixture.Bytes();
    std::ofstream(folder / ("v" + std::to_string(version) + ".zyf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
}

}  // namespace zy::fuzz
