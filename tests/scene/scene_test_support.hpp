// Helpers of the scene tests: read a record from bytes held in memory, and
// the bytes the engine writes for a record (through a real file, as
// ZyFileIO writes only files).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "platform/scratch_folder.hpp"
#include "scene/record_bytes.hpp"

namespace zy::testing {

// Reads `record` from the first `length` bytes of `bytes`.
inline bool ReadRecord(ZyFileIO& record, const RecordBytes& bytes,
                       size_t length = std::string::npos) {
  ZyFileIO file;
  file.OpenMemory(bytes.Buffer(length));
  return record.Serialize(file);
}

// Runs `write` on a file opened for writing and returns what landed.
template <typename Write>
std::string WrittenBy(Write write) {
  ScratchFolder scratch;
  ZyFileIO file;
  if (!file.Open(nullptr, true, scratch.Engine("record.bin"), ZyFileIO::kWrite)) {
    ADD_FAILURE() << "cannot open a scratch file";
    return {};
  }
  EXPECT_TRUE(write(file));
  EXPECT_TRUE(file.Close());
  return FileBytes(scratch.Path() / "record.bin").value_or("<unreadable>");
}

inline std::string WrittenBytes(ZyFileIO& record) {
  return WrittenBy([&record](ZyFileIO& file) { return record.Serialize(file); });
}

// The objects of an owning list, in order.
template <typename T>
std::vector<T*> Pointers(const std::vector<std::unique_ptr<T>>& owned) {
  std::vector<T*> pointers;
  for (const auto& item : owned) pointers.push_back(item.get());
  return pointers;
}

}  // namespace zy::testing
