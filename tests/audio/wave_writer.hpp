// Builds RIFF WAVE files in memory for the sound tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zy::test {

// Collects chunks in m_body. Bytes then wraps them in a RIFF header and the WAVE code, so every
// chunk must be added before Bytes is called.
class WaveWriter {
 public:
  // When claimed is not negative, it replaces the real body size in the size field, so tests can
  // build headers that lie. An odd-sized body gets a zero pad byte that the size field does not
  // count.
  WaveWriter& Chunk(const char* code, const std::vector<uint8_t>& body, int32_t claimed = -1) {
    m_body.insert(m_body.end(), code, code + 4);
    Put32(claimed >= 0 ? static_cast<uint32_t>(claimed) : static_cast<uint32_t>(body.size()));
    m_body.insert(m_body.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) m_body.push_back(0);
    return *this;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size counts the WAVE code plus all chunks, but not the 8 bytes of the RIFF code and
    // size.
    const uint32_t size = static_cast<uint32_t>(m_body.size() + 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(size >> (8 * i)));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), m_body.begin(), m_body.end());
    return out;
  }

 private:
  void Put32(uint32_t v) {
    for (int i = 0; i < 4; ++i) m_body.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> m_body;
};

// Writes the low bytes of v, least significant first.
inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A "fmt " body: PCM (16 bytes) or extensible (40 bytes, with the mask).
inline std::vector<uint8_t> WaveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate,
                                           uint16_t bits, uint32_t mask = 0, size_t size = 16) {
  std::vector<uint8_t> f;
  // Bytes per frame: for example, 2 channels of 16 bits give 4, and 1 channel of 24 bits gives 3.
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  PutLe(f, tag, 2);
  PutLe(f, channels, 2);
  PutLe(f, rate, 4);
  PutLe(f, rate * align, 4);
  PutLe(f, align, 2);
  PutLe(f, bits, 2);
  if (size >= 40) {
    PutLe(f, 22, 2);
    PutLe(f, bits, 2);
    PutLe(f, mask, 4);
    f.resize(40, 0);  // the sub-format GUID
  }
  // Pads or cuts the body to size: 42 adds two zero bytes, while 12 drops the block-align and bits
  // fields.
  f.resize(size, 0);
  return f;
}

// A sine tone as 16-bit samples, the same on every channel.
inline std::vector<uint8_t> ToneSamples(double hz, uint32_t rate, double seconds, int channels,
                                        double amplitude = 0.5) {
  std::vector<uint8_t> out;
  // Frames are truncated: 8000 Hz for 0.1 s gives 800 frames, which is 1600 bytes in mono.
  const size_t frames = static_cast<size_t>(rate * seconds);
  for (size_t i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2.0 * 3.14159265358979 * hz * i / rate);
    const auto s = static_cast<int16_t>(v * 32767.0);
    for (int c = 0; c < channels; ++c) PutLe(out, static_cast<uint16_t>(s), 2);
  }
  return out;
}

// A whole 16-bit PCM tone file.
inline std::vector<uint8_t> ToneWave(double hz, uint32_t rate, double seconds, int channels) {
  return WaveWriter()
      .Chunk("fmt ", WaveFormatBody(1, static_cast<uint16_t>(channels), rate, 16))
      .Chunk("data", ToneSamples(hz, rate, seconds, channels))
      .Bytes();
}

}  // namespace zy::test
