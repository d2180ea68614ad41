// A fake OpenAL library for the sound tests: the entry table points at
// functions that record what the sound system asked for. One fake at a time.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/al_library.hpp"

namespace zy::test {

struct FakeAlSource {
  float gain = 1.0f;
  float rolloff = -1.0f;
  float reference = -1.0f;
  std::array<float, 3> position{};
  ALint buffer = 0;
  ALint looping = 0;
  ALint relative = 0;
  int plays = 0;
  int stops = 0;
  std::vector<ALuint> queued;
  int processed = 0;
  ALint state = AL_INITIAL;
};

struct FakeAlBuffer {
  ALenum format = 0;
  size_t size = 0;
  ALsizei rate = 0;
};

struct FakeAlState {
  int sourceLimit = 64;  // generation fails past this many sources
  bool openDevice = true;
  ALuint nextName = 1;
  ALenum error = AL_NO_ERROR;
  std::map<ALuint, FakeAlSource> sources;
  std::map<ALuint, FakeAlBuffer> buffers;
  std::array<float, 6> orientation{};
  std::array<float, 3> listener{};
  int calls = 0;  // every entry point counts
  bool contextCurrent = false;
};

// The fake's state, reset by each new FakeOpenAl.
FakeAlState& FakeAl();

// An AlLibrary whose entries are the fake's.
std::unique_ptr<AlLibrary> MakeFakeAlLibrary();

}  // namespace zy::test
