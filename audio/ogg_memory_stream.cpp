// libvorbisfile over a byte buffer.
#include "audio/ogg_memory_stream.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zy {

// Keeps the libvorbisfile state out of the header.
struct OggMemoryStream::Decoder {
  OggVorbis_File file{};
};

namespace {

// Copies whole items only. With the usual size of 1 and 10 bytes left, a request for 4096 gives
// 10. A return of 0 signals the end of the buffer.
size_t OggCursorRead(void* out, size_t size, size_t count, void* source) {
  auto* cursor = static_cast<OggMemoryStream::Cursor*>(source);
  if (size == 0) return 0;
  // The position never passes the buffer's size, because seeks are clamped and reads advance only
  // by what was copied.
  const size_t left = cursor->bytes.size() - cursor->position;
  const size_t items = std::min(count, left / size);
  std::memcpy(out, cursor->bytes.data() + cursor->position, items * size);
  cursor->position += items * size;
  return items;
}

// Seeks are clamped to the buffer.
int OggCursorSeek(void* source, ogg_int64_t offset, int whence) {
  auto* cursor = static_cast<OggMemoryStream::Cursor*>(source);
  const auto size = static_cast<ogg_int64_t>(cursor->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_SET) {
    base = 0;
  } else if (whence == SEEK_CUR) {
    base = static_cast<ogg_int64_t>(cursor->position);
  } else if (whence == SEEK_END) {
    base = size;
  } else {
    std::fprintf(stderr, "*** ERROR *** Unknown seek command in VorbisSeek\n");
    return -1;
  }
  // An offset before the start lands at 0, and one beyond the end lands at the size; either case
  // still reports success.
  const ogg_int64_t target = std::clamp<ogg_int64_t>(base + offset, 0, size);
  cursor->position = static_cast<size_t>(target);
  return 0;
}

// The bytes are borrowed, so there is nothing to release.
int OggCursorClose(void*) { return 0; }

long OggCursorTell(void* source) {
  return static_cast<long>(static_cast<OggMemoryStream::Cursor*>(source)->position);
}

}  // namespace

OggMemoryStream::OggMemoryStream() : m_decoder(std::make_unique<Decoder>()) {}

OggMemoryStream::~OggMemoryStream() { Close(); }

bool OggMemoryStream::Open(std::span<const uint8_t> bytes) {
  // Reopening first clears any stream that is already open.
  Close();
  // libvorbisfile keeps the address of m_cursor as its data source, so the stream object must stay
  // in place while it is open.
  m_cursor = Cursor{bytes, 0};
  const ov_callbacks callbacks = {OggCursorRead, OggCursorSeek, OggCursorClose, OggCursorTell};
  if (ov_open_callbacks(&m_cursor, &m_decoder->file, nullptr, 0, callbacks) != 0) return false;
  // The flag is set before the format check, so the Close below clears the decoder.
  m_open = true;
  const vorbis_info* info = ov_info(&m_decoder->file, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    Close();
    return false;
  }
  m_channels = info->channels;
  m_rate = info->rate;
  return true;
}

void OggMemoryStream::Close() {
  if (m_open) ov_clear(&m_decoder->file);
  m_open = false;
  m_channels = 0;
  m_rate = 0;
}

long OggMemoryStream::Read(std::span<uint8_t> out) {
  if (!m_open || out.empty()) return 0;
  int section = 0;
  // ov_read takes an int length, so larger spans are capped at 1 GiB.
  const int length = static_cast<int>(std::min<size_t>(out.size(), 1u << 30));
  // The arguments ask for little-endian output (0), 2-byte words and signed samples (1).
  return ov_read(&m_decoder->file, reinterpret_cast<char*>(out.data()), length, 0, 2, 1, &section);
}

// ov_raw_seek to 0 puts the decoder back at the first sample.
bool OggMemoryStream::Rewind() { return m_open && ov_raw_seek(&m_decoder->file, 0) == 0; }

bool DecodeOgg(std::span<const uint8_t> bytes, DecodedSound& out, size_t max_bytes) {
  OggMemoryStream stream;
  if (!stream.Open(bytes)) return false;
  std::vector<uint8_t> data;
  // Decoding proceeds in 32 KiB steps.
  uint8_t chunk[32768];
  for (;;) {
    const long got = stream.Read(chunk);
    if (got <= 0) break;  // end, or a decoder error: keep what came before
    // The limit is checked before appending, so the growing vector never exceeds max_bytes.
    if (data.size() + static_cast<size_t>(got) > max_bytes) return false;
    data.insert(data.end(), chunk, chunk + got);
  }
  if (data.empty()) return false;
  SoundFormat format;
  format.kind = SoundFormat::kPcm;
  format.channels = static_cast<uint16_t>(stream.Channels());
  format.sampleRate = static_cast<uint32_t>(stream.Rate());
  format.bitsPerSample = 16;
  format.blockAlign = static_cast<uint16_t>(2 * format.channels);
  // For stereo at 44100 Hz, blockAlign is 4 and byteRate is 176400.
  format.byteRate = format.sampleRate * format.blockAlign;
  out.format = format;
  out.data = std::move(data);
  out.alFormatName = format.channels == 1 ? "AL_FORMAT_MONO16" : "AL_FORMAT_STEREO16";
  return true;
}

}  // namespace zy
