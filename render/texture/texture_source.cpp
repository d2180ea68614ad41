// Reading texture bytes from the file bin or a loose file.
#include "render/texture/texture_source.hpp"

#include "assets/file_bin.hpp"
#include "assets/host_bytes.hpp"
#include "platform/paths.hpp"

namespace zy {

void TextureSource::SetFileBin(FileBinGetter getter) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_fileBin = std::move(getter);
}

void TextureSource::SetTexturePath(std::u16string path) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_path = std::move(path);
}

std::u16string TextureSource::TexturePath() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_path;
}

// The bin is read outside the lock: bins stay until shutdown and serialise
// their own reads.
TextureSource::Read TextureSource::ReadImage(std::u16string_view name) const {
  const ZyFileBin* bin = nullptr;
  std::u16string path;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_fileBin) bin = m_fileBin();
    path = m_path + std::u16string(name);
  }
  if (bin) return {bin->Read(path), true};
  return {ReadHostBytes(ToHostPath(path)), false};
}

}  // namespace zy
