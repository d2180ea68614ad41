// Starting and tearing down OpenAL.
#include "audio/al_binding.hpp"

#include "platform/log.hpp"

namespace zy {

// With a null library nothing starts, and the destructor returns at once.
ZyOpenAlBinding::ZyOpenAlBinding(std::unique_ptr<AlLibrary> library)
    : m_library(std::move(library)) {
  if (m_library) Start();
}

// Steps run in order: open the device, create a context, make it current. A failure logs a line
// and leaves m_ready false. The destructor then skips source cleanup but still destroys the
// context and closes the device that were obtained.
void ZyOpenAlBinding::Start() {
  const AlEntryPoints& al = m_library->Entries();
  m_device = al.alcOpenDevice(nullptr);
  if (!m_device) {
    LogLine(u"OPENAL ERROR:alcOpenDevice failed");
    return;
  }
  m_context = al.alcCreateContext(m_device, nullptr);
  if (!m_context || !al.alcMakeContextCurrent(m_context)) {
    LogLine(u"OPENAL ERROR:no context could be made current");
    return;
  }
  m_ready = true;
  const ALCchar* name = al.alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
  // A null name is stored as an empty string.
  m_defaultDevice = name ? name : "";
  CreateMusicSource();
  al.alDistanceModel(AL_INVERSE_DISTANCE);
  GenerateEffectSources();
}

void ZyOpenAlBinding::CreateMusicSource() {
  const AlEntryPoints& al = m_library->Entries();
  // Clears any earlier error, so the check below reflects only these two generation calls.
  al.alGetError();
  al.alGenBuffers(kMusicStreamBuffers, m_streamBuffers.data());
  al.alGenSources(1, &m_musicSource);
  if (al.alGetError() != AL_NO_ERROR) {
    LogLine(u"Music source failed to generate");
    return;
  }
  // The music source sits at the listener, relative to it and with no rolloff, so its volume does
  // not change with distance.
  m_haveMusicSource = true;
  al.alSource3f(m_musicSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
  al.alSource3f(m_musicSource, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  al.alSource3f(m_musicSource, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
  al.alSourcef(m_musicSource, AL_ROLLOFF_FACTOR, 0.0f);
  al.alSourcei(m_musicSource, AL_SOURCE_RELATIVE, AL_TRUE);
}

// Usable sources are exactly those generated.
void ZyOpenAlBinding::GenerateEffectSources() {
  const AlEntryPoints& al = m_library->Entries();
  m_usableSources = 0;
  for (SoundSlot& slot : m_slots) {
    al.alGetError();
    al.alGenSources(1, &slot.source);
    if (al.alGetError() != AL_NO_ERROR) break;
    ++m_usableSources;
  }
}

ZyOpenAlBinding::~ZyOpenAlBinding() {
  if (!m_library) return;
  const AlEntryPoints& al = m_library->Entries();
  if (m_ready) {
    if (m_haveMusicSource) {
      al.alSourceStop(m_musicSource);
      // The queued buffers are detached before the source and its stream buffers are deleted.
      al.alSourcei(m_musicSource, AL_BUFFER, 0);
      al.alDeleteSources(1, &m_musicSource);
      al.alDeleteBuffers(kMusicStreamBuffers, m_streamBuffers.data());
    }
    for (int i = 0; i < m_usableSources; ++i) {
      al.alSourceStop(m_slots[i].source);
      al.alDeleteSources(1, &m_slots[i].source);
    }
    // The context is released before it is destroyed below.
    al.alcMakeContextCurrent(nullptr);
  }
  if (m_context) al.alcDestroyContext(m_context);
  if (m_device) al.alcCloseDevice(m_device);
}

}  // namespace zy
