// Whole host files as bytes, read in one pass into a buffer of the file's
// size: the loose-file path of ZyFileIO and of compressed bins made from
// files, where assets of tens of megabytes are common.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "assets/byte_buffer.hpp"

namespace zy {

// nullopt when the file cannot be opened or read (or is a folder).
std::optional<ByteBuffer> ReadHostBytes(const std::string& host_path);

}  // namespace zy
