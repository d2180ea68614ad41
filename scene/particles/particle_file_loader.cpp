// Loading particle system files into the database.
#include "scene/particles/particle_file_loader.hpp"

#include <string>

#include "assets/asset_system.hpp"
#include "assets/file_io.hpp"
#include "platform/log.hpp"
#include "scene/particles/particle_system_db.hpp"

namespace zy {

ParticleFileLoader::ParticleFileLoader(AssetSystem& assets, ZyParticleSystemDB& systems)
    : m_assets(assets), m_systems(systems) {}

// Both an open that fails and a read that fails return here before Replace, so the database keeps
// its old templates and the local list is simply dropped.
bool ParticleFileLoader::LoadSystemFile(std::u16string_view name) {
  ZyFileIO file;
  ParticleSystemList systems;
  const std::u16string path = m_assets.AssetPath() + std::u16string(name);
  if (!file.Open(m_assets.FileBin(), true, path, ZyFileIO::kRead) ||
      !ReadParticleSystemFile(file, m_systems.Random(), systems)) {
    LogLinePair(u"LoadSystemFile Failed to load:", name);
    return false;
  }
  // Only a file read whole reaches this point; Replace takes the list over and files it with fresh
  // uids.
  m_systems.Replace(std::move(systems));
  LogLinePair(u"LoadSystemFile loaded:", name);
  return true;
}

}  // namespace zy
