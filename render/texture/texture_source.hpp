// Where texture images are read from: the file bin while one is enabled,
// else loose files, in both cases at the texture path joined to the name.
// Safe from any thread: the loader's worker reads while scripts may change
// the path.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "assets/byte_buffer.hpp"

namespace zy {

class ZyFileBin;

class TextureSource {
 public:
  // Asked on every read, so a bin enabled later is used from then on.
  using FileBinGetter = std::function<const ZyFileBin*()>;

  virtual ~TextureSource() = default;

  void SetFileBin(FileBinGetter getter);
  void SetTexturePath(std::u16string path);
  std::u16string TexturePath() const;

  struct Read {
    std::optional<ByteBuffer> bytes;  // nullopt: no such file or entry
    bool fromBin = false;
  };
  Read ReadImage(std::u16string_view name) const;

 private:
  mutable std::mutex m_lock;
  std::u16string m_path;
  FileBinGetter m_fileBin;
};

}  // namespace zy
