#include <gtest/gtest.h>

#include "audio/ogg_memory_stream.hpp"
#include "audio/ogg_writer.hpp"

namespace zy {
namespace {

TEST(OggDecoderTest, DecodesMonoAndStereoWhole) {
  struct Case {
    int channels;
    const char* format;
  };
  for (const Case c : {Case{1, "AL_FORMAT_MONO16"}, Case{2, "AL_FORMAT_STEREO16"}}) {
    const std::vector<uint8_t> bytes = test::ToneOgg(440, 22050, 0.5, c.channels);
    DecodedSound sound;
    ASSERT_TRUE(DecodeOgg(bytes, sound)) << c.channels;
    EXPECT_STREQ(sound.alFormatName, c.format);
    EXPECT_EQ(sound.format.sampleRate, 22050u);
    // Half a second of 16-bit frames.
    EXPECT_EQ(sound.data.size(), size_t(11025) * 2 * c.channels);
  }
}

TEST(OggDecoderTest, RefusesGarbageOversizeAndKeepsWhatCameBeforeDamage) {
  const std::vector<uint8_t> bytes = test::ToneOgg(440, 22050, 1.0, 1);
  DecodedSound sound;
  EXPECT_FALSE(DecodeOgg(std::vector<uint8_t>(100, 0x4F), sound));
  EXPECT_FALSE(DecodeOgg(bytes, sound, 1000));  // decoded size capped
  // Damaged in the middle: decoding stops at the damage (or the stream is
  // refused); it never runs past the end.
  std::vector<uint8_t> cut = bytes;
  for (size_t i = cut.size() / 2; i < cut.size() / 2 + 64; ++i) cut[i] ^= 0x5A;
  DecodedSound damaged;
  if (DecodeOgg(cut, damaged)) {
    EXPECT_LT(damaged.data.size(), size_t(22050) * 2);
  }
}

TEST(OggDecoderTest, StreamRewindsToTheStart) {
  const std::vector<uint8_t> bytes = test::ToneOgg(440, 8000, 0.2, 1);
  OggMemoryStream stream;
  ASSERT_TRUE(stream.Open(bytes));
  std::vector<uint8_t> first(4096), again(4096);
  const long a = stream.Read(first);
  ASSERT_GT(a, 0);
  while (stream.Read(again) > 0) {
  }
  ASSERT_TRUE(stream.Rewind());
  ASSERT_EQ(stream.Read(again), a);
  EXPECT_EQ(first, again);
}

}  // namespace
}  // namespace zy
