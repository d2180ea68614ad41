// File kinds of the load batch.
#include "assets/asset_kinds.hpp"

namespace zy {

LoadCategory LoadCategoryOf(std::u16string_view ext) {
  // The comparison is exact and case-sensitive: "DVB" or "Png" fall to kOther.
  if (ext == u"dvb" || ext == u"zyx") return LoadCategory::kRecordFile;
  if (ext == u"wav" || ext == u"ogg" || ext == u"jpg" || ext == u"png") {
    return LoadCategory::kMediaFile;
  }
  return LoadCategory::kOther;
}

std::u16string ExtensionOf(std::u16string_view name) {
  // The last dot wins: "a.tar.ogg" gives "ogg", while "readme" and "x." both give empty text.
  const size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}

void AssetKindTable::Register(std::u16string extension, AssetKindHandler handler) {
  std::lock_guard<std::mutex> lock(m_lock);
  // A second registration of the same extension replaces the first.
  m_handlers[std::move(extension)] = std::move(handler);
}

std::optional<AssetKindHandler> AssetKindTable::Find(std::u16string_view extension) const {
  std::lock_guard<std::mutex> lock(m_lock);
  // Builds a temporary string key because the map is keyed by std::u16string.
  const auto it = m_handlers.find(std::u16string(extension));
  if (it == m_handlers.end()) return std::nullopt;
  return it->second;
}

}  // namespace zy
