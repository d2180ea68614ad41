// ParticleFileLoader: LoadSystemFile for particle system files (".psy"):
// reads the file below the asset path (the file bin first) whole, and only
// when every system in it reads replaces the database's templates.
#pragma once

#include <string_view>

namespace zy {

class AssetSystem;
class ZyParticleSystemDB;

class ParticleFileLoader {
 public:
  ParticleFileLoader(AssetSystem& assets, ZyParticleSystemDB& systems);
  virtual ~ParticleFileLoader() = default;

  // Logs "LoadSystemFile loaded:" or "LoadSystemFile Failed to load:" with
  // the name; a file that fails leaves the database as it was.
  bool LoadSystemFile(std::u16string_view name);

 private:
  AssetSystem& m_assets;
  ZyParticleSystemDB& m_systems;
};

}  // namespace zy
