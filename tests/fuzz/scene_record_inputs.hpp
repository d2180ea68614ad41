// Inputs of the scene-record fuzz target: the first byte picks the record
// kind, the rest is the record. The seeds are hand-built records of every
// kind (the scene tests' fixtures), so short runs start from valid data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "scene/record_bytes.hpp"

namespace zy::fuzz {

enum class SceneRecordKind : uint8_t {
  kBox, kFrame, kColor, kMaterial, kLight, kChannel, kParticleKey, kNode, kVisual, kVisualList,
  kCount,
};

inline void WriteSceneSeed(const std::filesystem::path& folder, const std::string& name,
                           SceneRecordKind kind, const testing::RecordBytes& record) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      << static_cast<char>(kind) << record.Str();
}

inline void WriteSceneRecordSeeds(const std::filesystem::path& folder) {
  using K = SceneRecordKind;
  namespace t = zy::testing;
  const auto node = t::NodeRecord(u"", u"Hull", {t::WalkChannelRecord()});
  const auto linked = t::NodeRecord(u"Hull", u"Mast");
  const auto visual = t::VisualRecord(3, u"Ship", {node, linked});
  WriteSceneSeed(folder, "box", K::kBox, t::BoxRecord({-1, -1, -1}, {1, 1, 1}));
  WriteSceneSeed(folder, "frame", K::kFrame, t::FrameRecord(u"Hip", u"Knee", t::CountingMatrix(0)));
  WriteSceneSeed(folder, "color", K::kColor, t::ColorRecord());
  WriteSceneSeed(folder, "material", K::kMaterial, t::DefaultMaterialRecord());
  WriteSceneSeed(folder, "light3", K::kLight, t::LightRecordV3(t::DefaultMaterialRecord()));
  WriteSceneSeed(folder, "light2", K::kLight, t::LightRecordOld(2));
  WriteSceneSeed(folder, "channel", K::kChannel, t::WalkChannelRecord());
  WriteSceneSeed(folder, "particle_key", K::kParticleKey, t::ParticleKeyRecord());
  WriteSceneSeed(folder, "node", K::kNode, node);
  WriteSceneSeed(folder, "visual", K::kVisual, visual);
  WriteSceneSeed(folder, "visual_list", K::kVisualList,
                 t::VisualListRecord({visual, t::VisualRecord(0, u"ship", {linked})}));
}

}  // namespace zy::fuzz
