// ZyAnimationChannel: one named animation of a node as ten key tracks
// (rotation about X, Y, Z in degrees, translation X, Y, Z, scale X, Y, Z,
// opacity). Playback samples and blends them; this is only the data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/file_io.hpp"

namespace zy {

struct AnimationKey {
  float value = 0.0f;
  uint32_t timeMs = 0;  // keys are in increasing time
};

enum class AnimationTrack {
  kRotateX, kRotateY, kRotateZ,
  kTranslateX, kTranslateY, kTranslateZ,
  kScaleX, kScaleY, kScaleZ,
  kOpacity,
};
inline constexpr size_t kAnimationTrackCount = 10;

class ZyAnimationChannel : public ZyFileIO {
 public:
  ZyAnimationChannel() = default;
  ~ZyAnimationChannel() override;
  bool Serialize(ZyFileIO& file) override;

  std::vector<AnimationKey>& Track(AnimationTrack track) {
    return tracks[static_cast<size_t>(track)];
  }

  int32_t id = 0;
  std::u16string name;  // the name it is played by
  std::array<std::vector<AnimationKey>, kAnimationTrackCount> tracks;

 private:
  bool SerializeKeys(ZyFileIO& file, const std::array<int32_t, kAnimationTrackCount>& counts);
};

}  // namespace zy
