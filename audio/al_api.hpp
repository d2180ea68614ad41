// The OpenAL entry points the sound system uses, as one table of function
// pointers. The library is never linked: the table is filled from the
// system's OpenAL library at run time (al_library.hpp) or, in tests, by a
// fake.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstddef>

namespace zy {

// Members are declared in the same order as kAlEntryPointNames and the cases of SetAlEntryPoint,
// index 0 to 24. Adding an entry means changing all three places together and growing the array's
// size. Every pointer stays null until it is set, so any entry past the first missing name stays
// null.
struct AlEntryPoints {
  // Called with a null name to open the default device.
  ALCdevice* (*alcOpenDevice)(const ALCchar*) = nullptr;
  void (*alListenerfv)(ALenum, const ALfloat*) = nullptr;
  ALCcontext* (*alcCreateContext)(ALCdevice*, const ALCint*) = nullptr;
  ALCboolean (*alcMakeContextCurrent)(ALCcontext*) = nullptr;
  ALCboolean (*alcCloseDevice)(ALCdevice*) = nullptr;
  void (*alListener3f)(ALenum, ALfloat, ALfloat, ALfloat) = nullptr;
  void (*alGenBuffers)(ALsizei, ALuint*) = nullptr;
  // ZyOpenAlBinding calls this once before generating sources to clear any earlier error, and once
  // after to check only that generation.
  ALenum (*alGetError)() = nullptr;
  void (*alBufferData)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei) = nullptr;
  void (*alGenSources)(ALsizei, ALuint*) = nullptr;
  // With AL_BUFFER and 0, it detaches the music source's buffers before the source is deleted. It
  // also marks the music source as relative to the listener.
  void (*alSourcei)(ALuint, ALenum, ALint) = nullptr;
  void (*alSourcePlay)(ALuint) = nullptr;
  void (*alSourceStop)(ALuint) = nullptr;
  ALenum (*alGetEnumValue)(const ALchar*) = nullptr;
  void (*alDeleteSources)(ALsizei, const ALuint*) = nullptr;
  // Called with a null device and ALC_DEFAULT_DEVICE_SPECIFIER to get the default device's name.
  const ALCchar* (*alcGetString)(ALCdevice*, ALCenum) = nullptr;
  void (*alSourcefv)(ALuint, ALenum, const ALfloat*) = nullptr;
  void (*alSource3f)(ALuint, ALenum, ALfloat, ALfloat, ALfloat) = nullptr;
  void (*alSourcef)(ALuint, ALenum, ALfloat) = nullptr;
  // Set once to AL_INVERSE_DISTANCE after the sources are created.
  void (*alDistanceModel)(ALenum) = nullptr;
  void (*alDeleteBuffers)(ALsizei, const ALuint*) = nullptr;
  // Called only after the context has been released with alcMakeContextCurrent(nullptr), when that
  // context was made current.
  void (*alcDestroyContext)(ALCcontext*) = nullptr;
  void (*alSourceQueueBuffers)(ALuint, ALsizei, const ALuint*) = nullptr;
  void (*alGetSourcei)(ALuint, ALenum, ALint*) = nullptr;
  void (*alSourceUnqueueBuffers)(ALuint, ALsizei, ALuint*) = nullptr;
};

// The entry point names in the order they are looked up; the first one
// missing ends the loading.
inline constexpr std::array<const char*, 25> kAlEntryPointNames = {"alcOpenDevice",
                                                                   "alListenerfv",
                                                                   "alcCreateContext",
                                                                   "alcMakeContextCurrent",
                                                                   "alcCloseDevice",
                                                                   "alListener3f",
                                                                   "alGenBuffers",
                                                                   "alGetError",
                                                                   "alBufferData",
                                                                   "alGenSources",
                                                                   "alSourcei",
                                                                   "alSourcePlay",
                                                                   "alSourceStop",
                                                                   "alGetEnumValue",
                                                                   "alDeleteSources",
                                                                   "alcGetString",
                                                                   "alSourcefv",
                                                                   "alSource3f",
                                                                   "alSourcef",
                                                                   "alDistanceModel",
                                                                   "alDeleteBuffers",
                                                                   "alcDestroyContext",
                                                                   "alSourceQueueBuffers",
                                                                   "alGetSourcei",
                                                                   "alSourceUnqueueBuffers"};

// Stores `address` as the entry point with that index of kAlEntryPointNames.
void SetAlEntryPoint(AlEntryPoints& table, size_t index, void* address);

}  // namespace zy
