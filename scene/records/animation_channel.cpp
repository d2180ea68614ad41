// ZyAnimationChannel record: the ten key counts come before the name, the
// keys of all tracks after it.
#include "scene/records/animation_channel.hpp"

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {
constexpr int32_t kChannelVersion = 1;
}

ZyAnimationChannel::~ZyAnimationChannel() = default;

bool ZyAnimationChannel::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kChannelVersion;
  std::array<int32_t, kAnimationTrackCount> counts{};
  for (size_t t = 0; t < kAnimationTrackCount; ++t) {
    counts[t] = static_cast<int32_t>(tracks[t].size());
  }
  s.Int(version).Int(id);
  for (int32_t& count : counts) s.Count(count);
  s.Text(name);
  return s.Ok() && SerializeKeys(file, counts);
}

// Keys are appended one at a time as they are read, so a count larger than
// the data only costs the keys that are really there.
bool ZyAnimationChannel::SerializeKeys(ZyFileIO& file,
                                       const std::array<int32_t, kAnimationTrackCount>& counts) {
  RecordStream s(file);
  for (size_t t = 0; t < kAnimationTrackCount && s.Ok(); ++t) {
    std::vector<AnimationKey>& keys = tracks[t];
    if (s.Reading()) keys.clear();
    for (int32_t i = 0; i < counts[t] && s.Ok(); ++i) {
      AnimationKey key = s.Reading() ? AnimationKey{} : keys[static_cast<size_t>(i)];
      s.Float(key.value).Unsigned(key.timeMs);
      if (s.Reading() && s.Ok()) keys.push_back(key);
    }
  }
  return s.Ok();
}

}  // namespace zy
