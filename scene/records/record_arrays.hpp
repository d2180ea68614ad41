// Bulk reads and writes of the little-endian arrays inside records (vertex
// floats, 16-bit and 32-bit indices). A read checks its count against the
// bytes left before it allocates, so a damaged count costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "assets/file_io.hpp"

namespace zy {

// False (and `out` untouched) when fewer than count values remain.
bool ReadArray(ZyFileIO& file, size_t count, std::vector<float>& out);
bool ReadArray(ZyFileIO& file, size_t count, std::vector<uint16_t>& out);
bool ReadArray(ZyFileIO& file, size_t count, std::vector<uint32_t>& out);

bool WriteArray(ZyFileIO& file, std::span<const float> values);
bool WriteArray(ZyFileIO& file, std::span<const uint16_t> values);
bool WriteArray(ZyFileIO& file, std::span<const uint32_t> values);

}  // namespace zy
