// Filling the OpenAL entry point table by index.
#include "audio/al_api.hpp"

namespace zy {

namespace {

// The slot's exact function-pointer type is deduced from the slot, so each case converts the
// untyped address without spelling out a cast.
template <typename F>
void StoreAlAddress(F& slot, void* address) {
  slot = reinterpret_cast<F>(address);
}

}  // namespace

// Each index must name the same entry as kAlEntryPointNames and the matching member: index 7 is
// "alGetError" and sets t.alGetError. A null address stores a null pointer.
void SetAlEntryPoint(AlEntryPoints& t, size_t index, void* a) {
  switch (index) {
    case 0:
      StoreAlAddress(t.alcOpenDevice, a);
      break;
    case 1:
      StoreAlAddress(t.alListenerfv, a);
      break;
    case 2:
      StoreAlAddress(t.alcCreateContext, a);
      break;
    case 3:
      StoreAlAddress(t.alcMakeContextCurrent, a);
      break;
    case 4:
      StoreAlAddress(t.alcCloseDevice, a);
      break;
    case 5:
      StoreAlAddress(t.alListener3f, a);
      break;
    case 6:
      StoreAlAddress(t.alGenBuffers, a);
      break;
    case 7:
      StoreAlAddress(t.alGetError, a);
      break;
    case 8:
      StoreAlAddress(t.alBufferData, a);
      break;
    case 9:
      StoreAlAddress(t.alGenSources, a);
      break;
    case 10:
      StoreAlAddress(t.alSourcei, a);
      break;
    case 11:
      StoreAlAddress(t.alSourcePlay, a);
      break;
    case 12:
      StoreAlAddress(t.alSourceStop, a);
      break;
    case 13:
      StoreAlAddress(t.alGetEnumValue, a);
      break;
    case 14:
      StoreAlAddress(t.alDeleteSources, a);
      break;
    case 15:
      StoreAlAddress(t.alcGetString, a);
      break;
    case 16:
      StoreAlAddress(t.alSourcefv, a);
      break;
    case 17:
      StoreAlAddress(t.alSource3f, a);
      break;
    case 18:
      StoreAlAddress(t.alSourcef, a);
      break;
    case 19:
      StoreAlAddress(t.alDistanceModel, a);
      break;
    case 20:
      StoreAlAddress(t.alDeleteBuffers, a);
      break;
    case 21:
      StoreAlAddress(t.alcDestroyContext, a);
      break;
    case 22:
      StoreAlAddress(t.alSourceQueueBuffers, a);
      break;
    case 23:
      StoreAlAddress(t.alGetSourcei, a);
      break;
    case 24:
      StoreAlAddress(t.alSourceUnqueueBuffers, a);
      break;
    // Indexes past 24 leave the table unchanged.
    default:
      break;
  }
}

}  // namespace zy
