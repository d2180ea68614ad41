// The file bin's list of compressed bins.
#include "assets/file_bin.hpp"

#include <algorithm>

namespace zy {

AddBinResult ZyFileBin::AddFromFile(std::u16string_view engine_path) {
  // Checked first so a duplicate is refused without reading the file.
  if (Contains(engine_path)) return AddBinResult::kNameTaken;
  auto bin = CZyCompressedBin::FromFile(std::u16string(engine_path), engine_path);
  if (!bin) return AddBinResult::kUnreadable;
  return Add(std::move(bin));
}

AddBinResult ZyFileBin::AddFromMemory(std::u16string name, ByteBuffer bytes) {
  if (Contains(name)) return AddBinResult::kNameTaken;
  return Add(std::make_unique<CZyCompressedBin>(std::move(name), std::move(bytes)));
}

AddBinResult ZyFileBin::Add(std::unique_ptr<CZyCompressedBin> bin) {
  std::lock_guard<std::mutex> lock(m_lock);
  const bool taken = std::any_of(m_bins.begin(), m_bins.end(),
                                 [&](const auto& b) { return b->Name() == bin->Name(); });
  if (taken) return AddBinResult::kNameTaken;
  m_bins.push_back(std::move(bin));
  return AddBinResult::kAdded;
}

bool ZyFileBin::Contains(std::u16string_view name) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return std::any_of(m_bins.begin(), m_bins.end(),
                     [&](const auto& bin) { return bin->Name() == name; });
}

size_t ZyFileBin::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_bins.size();
}

CZyCompressedBin* ZyFileBin::FindHolder(std::u16string_view path) const {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const auto& bin : m_bins) {
    if (bin->Find(path)) return bin.get();
  }
  return nullptr;
}

std::optional<ByteBuffer> ZyFileBin::Read(std::u16string_view path) const {
  // Read outside the list lock: a large inflate must not hold up the main
  // thread's bin checks. The holder serialises its own reads.
  CZyCompressedBin* holder = FindHolder(path);
  if (!holder) return std::nullopt;
  return holder->Read(path);
}

}  // namespace zy
