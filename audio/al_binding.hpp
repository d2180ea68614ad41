// ZyOpenAlBinding: the OpenAL library, its device and context, the effect
// source slots and the music source with its five stream buffers. Ready
// only when every entry point was found and a device and context are
// current; nothing calls OpenAL through a binding that is not ready.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "audio/al_api.hpp"
#include "audio/al_library.hpp"
#include "audio/sound_slot.hpp"

namespace zy {

inline constexpr int kMusicStreamBuffers = 5;

class ZyOpenAlBinding {
 public:
  // A null library gives a binding that is never ready.
  explicit ZyOpenAlBinding(std::unique_ptr<AlLibrary> library);
  virtual ~ZyOpenAlBinding();
  ZyOpenAlBinding(const ZyOpenAlBinding&) = delete;
  ZyOpenAlBinding& operator=(const ZyOpenAlBinding&) = delete;

  bool Ready() const { return m_ready; }
  // Only while Ready().
  const AlEntryPoints& Al() const { return m_library->Entries(); }
  int UsableSources() const { return m_usableSources; }
  std::array<SoundSlot, kSoundSlotCount>& Slots() { return m_slots; }
  const std::string& DefaultDeviceName() const { return m_defaultDevice; }
  ALuint MusicSource() const { return m_musicSource; }
  const std::array<ALuint, kMusicStreamBuffers>& StreamBuffers() const { return m_streamBuffers; }

 private:
  void Start();
  void CreateMusicSource();
  void GenerateEffectSources();

  std::unique_ptr<AlLibrary> m_library;
  bool m_ready = false;
  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
  int m_usableSources = 0;
  std::array<SoundSlot, kSoundSlotCount> m_slots;
  std::string m_defaultDevice;
  ALuint m_musicSource = 0;
  bool m_haveMusicSource = false;
  std::array<ALuint, kMusicStreamBuffers> m_streamBuffers{};
};

}  // namespace zy
