// Encodes tones as Ogg Vorbis in memory (libvorbisenc), for the sound tests.
#pragma once

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace zy::test {

// Appends the page's header bytes followed by its body bytes, which is how a page is laid out in
// an Ogg byte stream.
inline void AppendOggPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// `seconds` of a sine tone at `hz` (amplitude 0.5) on every channel.
inline std::vector<uint8_t> ToneOgg(double hz, long rate, double seconds, int channels) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // If the encoder cannot be set up, the result is an empty vector, so callers get no bytes rather
  // than a partial stream.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) return out;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(out, page);
  const long frames = static_cast<long>(rate * seconds);
  const long chunk = 1024;
  for (long done = 0;; done += chunk) {
    // n is the number of frames left for this round, capped at chunk. For example, 1500 frames
    // give 1024, then 476, then -548, and the negative value ends the stream and the loop.
    const long n = done + chunk > frames ? frames - done : chunk;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        // Indexing by done + i keeps the sine's phase continuous across chunk boundaries.
        const float v =
            0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * (done + i) / rate));
        for (int c = 0; c < channels; ++c) buffer[c][i] = v;
      }
    }
    vorbis_analysis_wrote(&dsp, n > 0 ? static_cast<int>(n) : 0);  // 0: the end
    // Drains every block the encoder can finish, and each block's packets, into pages. pageout
    // only yields full pages, so the flush after the loop writes out the remainder.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendOggPage(out, page);
      }
    }
    if (n <= 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(out, page);
  // Releases the state in the reverse order of its initialisation.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace zy::test
