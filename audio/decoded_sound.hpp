// A sound decoded whole: its format record and its sample bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace zy {

struct SoundFormat {
  static constexpr uint16_t kPcm = 1;
  static constexpr uint16_t kExtensible = 2;
  uint16_t kind = 0;  // 0 until a "fmt " chunk (or the decoder) set it
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint32_t channelMask = 0;
};

struct DecodedSound {
  SoundFormat format;
  std::vector<uint8_t> data;
  // The OpenAL format's name ("AL_FORMAT_MONO16", ...); null when none fits.
  const char* alFormatName = nullptr;
};

}  // namespace zy
