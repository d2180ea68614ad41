// RIFF WAVE (PCM and extensible PCM) from bytes in memory. Every chunk is
// bounded by the bytes present: a "data" chunk that claims more is cut to
// whole frames. Refused: no RIFF/WAVE header, a "fmt " chunk shorter than
// 16 bytes or longer than 40, zero channels or block align, sample sizes
// other than 8 and 16 bits, a format that is neither PCM nor extensible,
// no "data", and channel layouts OpenAL has no format for.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "audio/decoded_sound.hpp"

namespace zy {

enum class WaveResult { kOk, kNotWave, kBadFormat, kNoData, kNoAlFormat };

WaveResult ReadWave(std::span<const uint8_t> bytes, DecodedSound& out);

// The OpenAL format name for a format record (see the table in the .cpp);
// null for combinations OpenAL has no format for.
const char* WaveAlFormatName(const SoundFormat& format);

}  // namespace zy
