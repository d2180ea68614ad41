// Fuzzes the WAV reader: whatever the chunk sizes claim, a read stays inside
// the bytes, and what it accepts is whole frames of a format OpenAL has.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/wave_reader.hpp"
#include "fuzz/fuzz_log.hpp"

namespace {

void CheckWave(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  zy::DecodedSound sound;
  const zy::WaveResult result = zy::ReadWave(std::span<const uint8_t>(data, size), sound);
  if (result != zy::WaveResult::kOk) {
    CheckWave(sound.data.empty() && sound.alFormatName == nullptr);
    return 0;
  }
  CheckWave(sound.alFormatName != nullptr && !sound.data.empty() && sound.data.size() <= size);
  CheckWave(sound.format.blockAlign > 0 && sound.data.size() % sound.format.blockAlign == 0);
  CheckWave(sound.format.bitsPerSample == 8 || sound.format.bitsPerSample == 16);
  return 0;
}
