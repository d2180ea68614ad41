// The font database.
#include "render/font/font_db.hpp"

namespace zy {

CZyFont& ZyFontDB::Add(std::unique_ptr<CZyFont> font) {
  // Removing first destroys any font of the same name and drops its handle; handles only count up,
  // so none is reused.
  Remove(font->name);
  font->handle = m_nextHandle++;
  // The reference is taken before the move, which leaves font empty.
  CZyFont& added = *font;
  m_byHandle[added.handle] = &added;
  m_byName[added.name] = std::move(font);
  return added;
}

CZyFont* ZyFontDB::Find(std::u16string_view name, bool fallback) const {
  auto found = m_byName.find(name);
  // With fallback, a missing name yields the Default font, or null if that is missing too.
  if (found == m_byName.end() && fallback) found = m_byName.find(kDefaultFontName);
  return found == m_byName.end() ? nullptr : found->second.get();
}

CZyFont* ZyFontDB::FindByHandle(int32_t handle) const {
  const auto found = m_byHandle.find(handle);
  return found == m_byHandle.end() ? nullptr : found->second;
}

bool ZyFontDB::Remove(std::u16string_view name) {
  const auto found = m_byName.find(name);
  if (found == m_byName.end()) return false;
  m_byHandle.erase(found->second->handle);
  m_byName.erase(found);
  return true;
}

}  // namespace zy
