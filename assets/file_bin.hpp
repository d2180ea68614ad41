// ZyFileBin: the engine's collection of compressed bins, searched in the
// order they were added. While the asset system has one, every ZyFileIO read
// of engine data looks here first. Bins stay until the file bin goes (at
// shutdown), so a bin found under the lock can be read after releasing it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/byte_buffer.hpp"
#include "assets/compressed_bin.hpp"

namespace zy {

enum class AddBinResult { kAdded, kNameTaken, kUnreadable };

class ZyFileBin {
 public:
  virtual ~ZyFileBin() = default;

  // The bin is named by the file name as given.
  AddBinResult AddFromFile(std::u16string_view engine_path);
  // A bin from bytes already in memory (downloads).
  AddBinResult AddFromMemory(std::u16string name, ByteBuffer bytes);

  bool Contains(std::u16string_view name) const;
  size_t Count() const;
  // The entry from the first bin that holds it.
  std::optional<ByteBuffer> Read(std::u16string_view path) const;

 private:
  AddBinResult Add(std::unique_ptr<CZyCompressedBin> bin);
  CZyCompressedBin* FindHolder(std::u16string_view path) const;

  mutable std::mutex m_lock;
  std::vector<std::unique_ptr<CZyCompressedBin>> m_bins;  // order added
};

}  // namespace zy
