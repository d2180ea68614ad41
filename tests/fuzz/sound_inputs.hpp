// Seed inputs of the sound fuzz targets: small WAV files of each layout and
// a short Ogg Vorbis tone.
#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/ogg_writer.hpp"
#include "audio/wave_writer.hpp"

namespace zy::fuzz {

// Creates the parent folder so the stream can open inside a fresh corpus folder, then writes the
// bytes in binary mode with their explicit count.
inline void WriteSoundSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// WAV seeds go to wave_reader and Ogg seeds go to ogg_decoder. stereo8.wav puts a five-byte LIST
// chunk ahead of "fmt ", so a reader has to get past a chunk of odd length before it finds the
// format.
inline void WriteSoundSeeds(const std::filesystem::path& out) {
  using test::WaveFormatBody;
  using test::WaveWriter;
  WriteSoundSeed(out / "wave_reader" / "mono16.wav", test::ToneWave(440, 8000, 0.01, 1));
  WriteSoundSeed(out / "wave_reader" / "stereo8.wav",
                 WaveWriter()
                     .Chunk("LIST", std::vector<uint8_t>(5, 1))
                     .Chunk("fmt ", WaveFormatBody(1, 2, 8000, 8))
                     .Chunk("data", std::vector<uint8_t>(64, 128))
                     .Bytes());
  WriteSoundSeed(out / "wave_reader" / "extensible.wav",
                 WaveWriter()
                     .Chunk("fmt ", WaveFormatBody(0xFFFE, 2, 44100, 16, 3, 40))
                     .Chunk("data", std::vector<uint8_t>(64, 3))
                     .Bytes());
  WriteSoundSeed(out / "ogg_decoder" / "tone.ogg", test::ToneOgg(440, 8000, 0.2, 1));
  WriteSoundSeed(out / "ogg_decoder" / "stereo.ogg", test::ToneOgg(660, 11025, 0.1, 2));
}

}  // namespace zy::fuzz
