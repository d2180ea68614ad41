// Reads what the client's audio drivers wrote (OpenAL Soft's wave writer, a
// RIFF file; SDL's disk driver, raw 16-bit stereo) and measures it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zy::e2e {

struct RecordedAudio {
  int channels = 2;
  int rate = 44100;
  std::vector<int16_t> samples;  // interleaved

  double Seconds() const {
    return samples.empty() ? 0.0 : double(samples.size()) / channels / rate;
  }
  // RMS (0..1) of one channel (or all with -1) over [from, to) seconds.
  double Rms(double from, double to, int channel = -1) const {
    const size_t first = size_t(std::max(0.0, from) * rate);
    const size_t last = std::min(size_t(std::max(0.0, to) * rate), samples.size() / channels);
    double sum = 0.0;
    size_t n = 0;
    for (size_t f = first; f < last; ++f) {
      for (int c = 0; c < channels; ++c) {
        if (channel >= 0 && c != channel) continue;
        const double v = samples[f * channels + c] / 32768.0;
        sum += v * v;
        ++n;
      }
    }
    return n ? std::sqrt(sum / n) : 0.0;
  }
  // Rough pitch over [from, to) from the zero crossings of channel 0 and 1 summed.
  double Pitch(double from, double to) const {
    const size_t first = size_t(from * rate);
    const size_t last = std::min(size_t(to * rate), samples.size() / channels);
    size_t crossings = 0;
    int previous = 0;
    for (size_t f = first; f < last; ++f) {
      int v = 0;
      for (int c = 0; c < channels; ++c) v += samples[f * channels + c];
      const int sign = v > 0 ? 1 : (v < 0 ? -1 : 0);
      if (sign != 0 && previous != 0 && sign != previous) ++crossings;
      if (sign != 0) previous = sign;
    }
    return last > first ? crossings / 2.0 / (double(last - first) / rate) : 0.0;
  }
  // The first time after `from` where a 20 ms window's RMS passes `floor`; -1 when none.
  double Onset(double floor, double from = 0.0) const {
    for (double t = from; t + 0.02 <= Seconds(); t += 0.01) {
      if (Rms(t, t + 0.02) > floor) return t;
    }
    return -1.0;
  }
};

inline std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t RecordedLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A 16-bit RIFF file; the data chunk runs to the end of the file when its
// size was never filled in.
inline RecordedAudio ReadRecordedWave(const std::filesystem::path& path) {
  RecordedAudio audio;
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  size_t at = 12;
  while (bytes.size() >= 12 && at + 8 <= bytes.size()) {
    const uint8_t* h = bytes.data() + at;
    const size_t size = RecordedLe32(h + 4);
    if (std::memcmp(h, "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
      audio.channels = h[10] | h[11] << 8;
      audio.rate = int(RecordedLe32(h + 12));
    } else if (std::memcmp(h, "data", 4) == 0) {
      const size_t end = (size == 0 || at + 8 + size > bytes.size()) ? bytes.size() : at + 8 + size;
      audio.samples.resize((end - at - 8) / 2);
      std::memcpy(audio.samples.data(), h + 8, audio.samples.size() * 2);
      break;
    }
    at += 8 + size + (size & 1);
  }
  return audio;
}

inline RecordedAudio ReadRawStereo16(const std::filesystem::path& path) {
  RecordedAudio audio;
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  audio.samples.resize(bytes.size() / 2);
  std::memcpy(audio.samples.data(), bytes.data(), audio.samples.size() * 2);
  return audio;
}

}  // namespace zy::e2e
