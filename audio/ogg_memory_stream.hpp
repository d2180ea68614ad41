// An Ogg Vorbis decoder over bytes in memory (libvorbisfile with read,
// seek, close and tell callbacks over the buffer). The bytes must outlive
// the stream. Streams of more than two channels are refused.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "audio/decoded_sound.hpp"

namespace zy {

class OggMemoryStream {
 public:
  OggMemoryStream();
  virtual ~OggMemoryStream();
  OggMemoryStream(const OggMemoryStream&) = delete;
  OggMemoryStream& operator=(const OggMemoryStream&) = delete;

  // False when the bytes are not a Vorbis stream of one or two channels.
  bool Open(std::span<const uint8_t> bytes);
  void Close();
  bool IsOpen() const { return m_open; }
  int Channels() const { return m_channels; }
  long Rate() const { return m_rate; }
  // Up to out.size() bytes of 16-bit signed little-endian samples: the count
  // decoded, 0 at the end, negative on a decoder error.
  long Read(std::span<uint8_t> out);
  // Back to the first sample; false when the stream cannot seek.
  bool Rewind();

  // Position in the bytes, used by the callbacks.
  struct Cursor {
    std::span<const uint8_t> bytes;
    size_t position = 0;
  };

 private:
  struct Decoder;
  std::unique_ptr<Decoder> m_decoder;
  Cursor m_cursor;
  bool m_open = false;
  int m_channels = 0;
  long m_rate = 0;
};

// Decoded sound effects larger than this are refused.
inline constexpr size_t kMaxDecodedSoundBytes = 64u << 20;

// Decodes a whole Ogg Vorbis sound: mono or stereo 16-bit; stops at the
// first decoder error; false when nothing was decoded or the decoded size
// passes `max_bytes`.
bool DecodeOgg(std::span<const uint8_t> bytes, DecodedSound& out,
               size_t max_bytes = kMaxDecodedSoundBytes);

}  // namespace zy
