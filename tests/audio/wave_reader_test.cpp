/*
 * Checks ReadWave against byte images built with WaveWriter, each paired with the expected
 * WaveResult and, on kOk, the OpenAL format name and data size. The cases cover PCM and extensible
 * fmt chunks, fmt sizes outside the accepted range, padding after an odd chunk, data sizes that
 * claim more than is present, a chunk size running past the end, and broken RIFF headers. A second
 * test feeds codes in other letter cases to show they still match.
 */
#include "audio/wave_reader.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/wave_writer.hpp"

namespace zy {
namespace {

using test::WaveFormatBody;
using test::WaveWriter;

struct WaveCase {
  const char* what;
  std::vector<uint8_t> bytes;
  WaveResult result;
  const char* format;  // on kOk
  size_t dataSize;     // on kOk
};

// Every byte has the same value, because only the count reaches the checks.
std::vector<uint8_t> WaveSamples(size_t n) { return std::vector<uint8_t>(n, 7); }

// fmt bodies of 16 and 40 bytes are accepted, while 12 and 42 both give kBadFormat. The 3-byte
// LIST chunk is followed by a pad byte that the reader must skip to reach fmt. A data size of
// 1000000 with 10 bytes present is cut to 8, the largest whole number of 4-byte stereo 16-bit
// frames. A size running past the end before fmt gives kBadFormat, whereas fmt with no data gives
// kNoData.
std::vector<WaveCase> WaveCases() {
  return {
      {"16-bit mono PCM",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(1, 1, 22050, 16))
           .Chunk("data", WaveSamples(100))
           .Bytes(),
       WaveResult::kOk, "AL_FORMAT_MONO16", 100},
      {"8-bit stereo PCM",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(1, 2, 8000, 8))
           .Chunk("data", WaveSamples(40))
           .Bytes(),
       WaveResult::kOk, "AL_FORMAT_STEREO8", 40},
      {"extensible stereo, mask 3",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(0xFFFE, 2, 44100, 16, 3, 40))
           .Chunk("data", WaveSamples(64))
           .Bytes(),
       WaveResult::kOk, "AL_FORMAT_STEREO16", 64},
      {"extensible 5.1, mask 63",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(0xFFFE, 6, 44100, 16, 63, 40))
           .Chunk("data", WaveSamples(120))
           .Bytes(),
       WaveResult::kOk, "AL_FORMAT_51CHN16", 120},
      {"extensible stereo, unknown mask",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(0xFFFE, 2, 44100, 16, 5, 40))
           .Chunk("data", WaveSamples(64))
           .Bytes(),
       WaveResult::kNoAlFormat, nullptr, 0},
      {"fmt over 40 bytes",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(0xFFFE, 2, 44100, 16, 3, 42))
           .Chunk("data", WaveSamples(64))
           .Bytes(),
       WaveResult::kBadFormat, nullptr, 0},
      {"short fmt",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(1, 1, 8000, 16, 0, 12))
           .Chunk("data", WaveSamples(8))
           .Bytes(),
       WaveResult::kBadFormat, nullptr, 0},
      {"zero channels",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(1, 0, 8000, 16))
           .Chunk("data", WaveSamples(8))
           .Bytes(),
       WaveResult::kBadFormat, nullptr, 0},
      {"24 bits",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(1, 1, 8000, 24))
           .Chunk("data", WaveSamples(9))
           .Bytes(),
       WaveResult::kBadFormat, nullptr, 0},
      {"odd chunk padded before data",
       WaveWriter()
           .Chunk("LIST", WaveSamples(3))
           .Chunk("fmt ", WaveFormatBody(1, 1, 8000, 16))
           .Chunk("data", WaveSamples(10))
           .Bytes(),
       WaveResult::kOk, "AL_FORMAT_MONO16", 10},
      {"data claims more: cut to whole frames",
       WaveWriter()
           .Chunk("fmt ", WaveFormatBody(1, 2, 8000, 16))
           .Chunk("data", WaveSamples(10), 1000000)
           .Bytes(),
       WaveResult::kOk, "AL_FORMAT_STEREO16", 8},
      {"chunk size past the end before fmt",
       WaveWriter()
           .Chunk("junk", WaveSamples(4), 0x7FFFFFFF)
           .Chunk("fmt ", WaveFormatBody(1, 1, 8000, 16))
           .Bytes(),
       WaveResult::kBadFormat, nullptr, 0},
      {"no data", WaveWriter().Chunk("fmt ", WaveFormatBody(1, 1, 8000, 16)).Bytes(),
       WaveResult::kNoData, nullptr, 0},
      {"not RIFF",
       {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
       WaveResult::kNotWave,
       nullptr,
       0},
      {"truncated header", {'R', 'I', 'F', 'F', 0}, WaveResult::kNotWave, nullptr, 0},
  };
}

TEST(WaveReaderTest, ReadsAndRefusesAsTheTableSays) {
  for (const WaveCase& c : WaveCases()) {
    SCOPED_TRACE(c.what);
    DecodedSound sound;
    // ASSERT ends the test at the first wrong result, and format and size are compared only for
    // kOk cases.
    ASSERT_EQ(ReadWave(c.bytes, sound), c.result);
    if (c.result != WaveResult::kOk) continue;
    EXPECT_STREQ(sound.alFormatName, c.format);
    EXPECT_EQ(sound.data.size(), c.dataSize);
  }
}

TEST(WaveReaderTest, CodesCompareCaseInsensitively) {
  // The fmt and data codes are written in upper case and RIFF is then lowered, while WAVE keeps
  // its usual form.
  std::vector<uint8_t> bytes = WaveWriter()
                                   .Chunk("FMT ", WaveFormatBody(1, 1, 8000, 16))
                                   .Chunk("DATA", WaveSamples(4))
                                   .Bytes();
  std::memcpy(bytes.data(), "riff", 4);
  DecodedSound sound;
  EXPECT_EQ(ReadWave(bytes, sound), WaveResult::kOk);
}

}  // namespace
}  // namespace zy
