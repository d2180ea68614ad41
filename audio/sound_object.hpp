// One loaded sound effect: the file's name, its audible range and the
// OpenAL buffer holding its decoded samples.
#pragma once

#include <AL/al.h>

#include <string>

#include "audio/decoded_sound.hpp"

namespace zy {

struct ZySoundObject {
  std::u16string name;  // the file name as given
  int type = 1;
  float range = 0.0f;  // maximum audible distance; 0 = unlimited
  ALuint buffer = 0;
  SoundFormat format;
  ALenum alFormat = 0;
  bool loaded = false;
  int lastSlot = -1;
};

}  // namespace zy
