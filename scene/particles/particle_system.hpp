// ZyParticleSystem: a particle system template as a particle system file
// holds it: the emitter, frame and size settings, the ageing keys and the
// sprite frames cut from the texture atlas. The keys and the sprites are
// shared (std::shared_ptr) with every copy made from the template, so a
// reload that replaces the template never frees what a copy still draws.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {

class ZyRandom;

inline constexpr int32_t kParticleShapePoint = 0;
inline constexpr int32_t kParticleShapeSphere = 1;
inline constexpr int32_t kParticleShapeBox = 2;
// Largest atlas grid a file may ask for (16 x 16 sprite frames): a record
// of some seventy bytes cannot make the reader build thousands of meshes.
inline constexpr int32_t kParticleGridLimit = 16;

// One ageing key: at `timeMs` of a particle's life its rotation (degrees
// about x, y, z), offset, scale and colour are `values`, in that order.
struct ParticleKeyPoint {
  int32_t timeMs = 0;
  std::array<float, 12> values{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
};
using ParticleKeyTable = std::vector<ParticleKeyPoint>;
// Sprite frame i is the atlas cell of row i / grid, column i % grid.
using ParticleSprites = std::vector<std::unique_ptr<CZyMesh>>;

// The values a copy takes over from its template.
struct ParticleSettings {
  std::u16string name;
  std::u16string textureName;
  int32_t spriteCount = 1;
  int32_t grid = 1;
  int32_t blendMode = 0;
  uint8_t sequentialFrames = 0;
  int32_t frameIntervalMin = 0;
  int32_t frameIntervalMax = 0;
  int32_t emissionIntervalMin = 0;
  int32_t emissionIntervalMax = 0;
  float spriteSizeMin = 1.0f;
  float spriteSizeMax = 1.0f;
  int32_t emitterShape = kParticleShapePoint;
  std::array<float, 3> emitterSize{0, 0, 0};
};

class ZyParticleSystem : public ZyFileIO {
 public:
  static constexpr int32_t kRecordVersion = 3;

  ZyParticleSystem();
  ~ZyParticleSystem() override;
  // Reads versions 1 to 3 (version 2 holds its four intervals in 8 bytes
  // each, of which the low 4 count), writes version 3. A read refuses an
  // unknown version, a grid outside 1..kParticleGridLimit and a key count
  // the bytes left cannot hold; a refused read leaves no keys.
  bool Serialize(ZyFileIO& file) override;

  // Cuts grid x grid sprite frames from the atlas (after a read), each a
  // square of a size drawn between the two sprite sizes.
  void BuildSprites(ZyRandom& random);
  // The sprite frames particles may use: the sprite count, kept within
  // 1 .. the frames built, so every frame index names a built sprite.
  int32_t UsableSprites() const;

  uint32_t uid = 0;
  ParticleSettings settings;
  std::shared_ptr<const ParticleKeyTable> keys;
  std::shared_ptr<const ParticleSprites> sprites;

 private:
  bool SerializeIntervals(ZyFileIO& file, int32_t version);
  bool SerializeKeys(ZyFileIO& file);
};

// The sprite-frame count a system may use with `sprites` built.
int32_t UsableSpriteCount(int32_t sprite_count, const ParticleSprites* sprites);

}  // namespace zy
