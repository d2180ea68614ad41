// Filing and unfiling texture records under both keys.
#include "render/texture/texture_table.hpp"

namespace zy {

// Keeps two maps over the same records in step: the name map owns each record, the GL-name map
// only points into it, and Add, Take and TakeUnless change both together. Add first takes out any
// record of the same name, so the emplace after it always inserts. The name is copied into a key
// first because the record is moved in that same call.
std::unique_ptr<ZyTexture> TextureTable::Add(std::unique_ptr<ZyTexture> texture) {
  std::unique_ptr<ZyTexture> replaced = Take(texture->name);
  m_byGlName[texture->glName] = texture.get();
  std::u16string key = texture->name;
  m_byName.emplace(std::move(key), std::move(texture));
  return replaced;
}

ZyTexture* TextureTable::FindByName(std::u16string_view name) const {
  const auto it = m_byName.find(std::u16string(name));
  return it == m_byName.end() ? nullptr : it->second.get();
}

ZyTexture* TextureTable::FindByGlName(GLuint gl_name) const {
  const auto it = m_byGlName.find(gl_name);
  return it == m_byGlName.end() ? nullptr : it->second;
}

std::unique_ptr<ZyTexture> TextureTable::Take(std::u16string_view name) {
  const auto it = m_byName.find(std::u16string(name));
  if (it == m_byName.end()) return nullptr;
  std::unique_ptr<ZyTexture> texture = std::move(it->second);
  m_byName.erase(it);
  m_byGlName.erase(texture->glName);
  return texture;
}

std::vector<std::unique_ptr<ZyTexture>> TextureTable::TakeUnless(bool (*keep)(const ZyTexture&)) {
  std::vector<std::unique_ptr<ZyTexture>> taken;
  for (auto it = m_byName.begin(); it != m_byName.end();) {
    if (keep(*it->second)) {
      ++it;
      continue;
    }
    // The GL entry goes first, since moving out of it->second leaves it null.
    m_byGlName.erase(it->second->glName);
    taken.push_back(std::move(it->second));
    it = m_byName.erase(it);
  }
  return taken;
}

}  // namespace zy
