// Walking the chunks of a RIFF WAVE file held in memory.
#include "audio/wave_reader.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zy {

namespace {

// Little-endian reads; the caller must ensure that the bytes exist.
uint32_t WaveLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t WaveLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The comparison ignores case, so "riff" or "FMT " also match.
bool WaveCodeIs(const uint8_t* p, const char* code) {
  for (int i = 0; i < 4; ++i) {
    if (std::toupper(p[i]) != std::toupper(static_cast<unsigned char>(code[i]))) return false;
  }
  return true;
}

constexpr uint16_t kWaveTagPcm = 1;
constexpr uint16_t kWaveTagExtensible = 0xFFFE;

// A "fmt " chunk's body; false when it is refused.
bool ReadWaveFormat(std::span<const uint8_t> body, SoundFormat& format) {
  // 16 bytes is the basic PCM body and 40 the extensible one. Sizes 17 to 39 are accepted only
  // with the PCM tag.
  if (body.size() < 16 || body.size() > 40) return false;
  const uint8_t* p = body.data();
  const uint16_t tag = WaveLe16(p);
  SoundFormat f;
  f.channels = WaveLe16(p + 2);
  f.sampleRate = WaveLe32(p + 4);
  f.byteRate = WaveLe32(p + 8);
  f.blockAlign = WaveLe16(p + 12);
  f.bitsPerSample = WaveLe16(p + 14);
  if (tag == kWaveTagPcm) {
    f.kind = SoundFormat::kPcm;
  } else if (tag == kWaveTagExtensible && body.size() == 40) {
    f.kind = SoundFormat::kExtensible;
    // The extensible body carries the channel mask at offset 20.
    f.channelMask = WaveLe32(p + 20);
  } else {
    return false;
  }
  // A nonzero block align matters because ReadWave divides by it.
  if (f.channels == 0 || f.blockAlign == 0 || f.sampleRate == 0) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  format = f;
  return true;
}

}  // namespace

const char* WaveAlFormatName(const SoundFormat& f) {
  const bool is16 = f.bitsPerSample == 16;
  if (f.kind == SoundFormat::kPcm) {
    if (f.channels == 1) return is16 ? "AL_FORMAT_MONO16" : "AL_FORMAT_MONO8";
    if (f.channels == 2) return is16 ? "AL_FORMAT_STEREO16" : "AL_FORMAT_STEREO8";
    if (f.channels == 4 && is16) return "AL_FORMAT_QUAD16";
    return nullptr;
  }
  if (f.kind != SoundFormat::kExtensible) return nullptr;
  // Only the exact channel and mask pairs listed here map to a format; for example, stereo with
  // mask 0 gets null.
  if (f.channels == 1 && f.channelMask == 4) return is16 ? "AL_FORMAT_MONO16" : "AL_FORMAT_MONO8";
  if (f.channels == 2 && f.channelMask == 3) {
    return is16 ? "AL_FORMAT_STEREO16" : "AL_FORMAT_STEREO8";
  }
  if (!is16) return nullptr;
  if (f.channels == 2 && f.channelMask == 48) return "AL_FORMAT_REAR16";
  if (f.channels == 4 && f.channelMask == 51) return "AL_FORMAT_QUAD16";
  if (f.channels == 6 && f.channelMask == 63) return "AL_FORMAT_51CHN16";
  if (f.channels == 7 && f.channelMask == 319) return "AL_FORMAT_61CHN16";
  if (f.channels == 8 && f.channelMask == 1599) return "AL_FORMAT_71CHN16";
  return nullptr;
}

WaveResult ReadWave(std::span<const uint8_t> bytes, DecodedSound& out) {
  if (bytes.size() < 12 || !WaveCodeIs(bytes.data(), "RIFF") ||
      !WaveCodeIs(bytes.data() + 8, "WAVE")) {
    return WaveResult::kNotWave;
  }
  std::optional<SoundFormat> format;
  std::span<const uint8_t> data;
  bool have_data = false;
  size_t at = 12;
  // Loops while a full 8-byte chunk header fits. A chunk's claimed size is cut to the bytes left:
  // with 100 bytes, a chunk at 12 claiming 1000 gets 80.
  while (bytes.size() - at >= 8) {
    const uint8_t* header = bytes.data() + at;
    const size_t left = bytes.size() - at - 8;
    const size_t size = std::min<size_t>(WaveLe32(header + 4), left);
    const std::span<const uint8_t> body = bytes.subspan(at + 8, size);
    if (WaveCodeIs(header, "fmt ")) {
      SoundFormat f;
      if (!ReadWaveFormat(body, f)) return WaveResult::kBadFormat;
      format = f;
    } else if (WaveCodeIs(header, "data") && !have_data) {
      data = body;
      have_data = true;
    }
    at += 8 + size;
    // RIFF pads odd-sized chunks to an even length; the pad is skipped unless the data ends there.
    if (size % 2 == 1 && at < bytes.size()) ++at;  // pad byte
  }
  if (!format) return WaveResult::kBadFormat;
  if (!have_data) return WaveResult::kNoData;
  // A trailing partial frame is dropped: block align 4 and 10 bytes keep 8.
  const size_t whole = data.size() - data.size() % format->blockAlign;
  if (whole == 0) return WaveResult::kNoData;
  const char* name = WaveAlFormatName(*format);
  if (!name) return WaveResult::kNoAlFormat;
  out.format = *format;
  // `out` is written only on success, so a failed read leaves it as it was.
  out.data.assign(data.begin(), data.begin() + whole);
  out.alFormatName = name;
  return WaveResult::kOk;
}

}  // namespace zy
