// Fuzzes the Ogg Vorbis memory decoder: damaged streams stop decoding or are
// refused; what decodes is mono or stereo 16-bit within the size cap.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/ogg_memory_stream.hpp"
#include "fuzz/fuzz_log.hpp"

namespace {

void CheckOgg(bool condition) {
  if (!condition) std::abort();
}

constexpr size_t kFuzzDecodeCap = 8u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  zy::DecodedSound sound;
  if (!zy::DecodeOgg(std::span<const uint8_t>(data, size), sound, kFuzzDecodeCap)) return 0;
  CheckOgg(!sound.data.empty() && sound.data.size() <= kFuzzDecodeCap);
  CheckOgg(sound.format.channels == 1 || sound.format.channels == 2);
  CheckOgg(sound.data.size() % (2u * sound.format.channels) == 0);
  // The stream rewinds and reads again from the start.
  zy::OggMemoryStream stream;
  if (stream.Open(std::span<const uint8_t>(data, size))) {
    uint8_t chunk[4096];
    stream.Read(chunk);
    stream.Rewind();
    stream.Read(chunk);
  }
  return 0;
}
