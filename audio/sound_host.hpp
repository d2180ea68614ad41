// ZySoundHost: where the engine keeps its sound system, which exists only
// once InstallOpenAlFromBin ran. The sound commands, the loader's "wav" and
// "ogg" kinds and the tick's listener step reach it here.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "audio/al_library.hpp"
#include "audio/sound_system.hpp"
#include "platform/clock.hpp"

namespace zy {

class ZyCommandProcessor;

struct SoundHostSettings {
  const std::u16string* soundsFolder = nullptr;  // the engine's, read at installation
  std::function<bool()> fileBinActive;
  SoundFileReader reader;
  Clock* clock = nullptr;
  // Opens the OpenAL library (tests hand in a fake).
  std::function<std::unique_ptr<AlLibrary>()> openLibrary = OpenSystemAlLibrary;
};

class ZySoundHost {
 public:
  explicit ZySoundHost(SoundHostSettings settings) : m_settings(std::move(settings)) {}
  virtual ~ZySoundHost() = default;
  ZySoundHost(const ZySoundHost&) = delete;
  ZySoundHost& operator=(const ZySoundHost&) = delete;

  // Null until installed; loader threads read it too.
  ZySoundSystem* System() { return m_current.load(); }
  // Creates the sound system (logged as InstallOpenAlFromBin logs it).
  void Install();
  // The tick's step: the listener follows the camera.
  void Update(const Matrix4& camera, uint32_t now_ms) {
    if (ZySoundSystem* system = System()) system->UpdateListener(camera, now_ms);
  }
  // Shutdown: the system goes with its binding.
  void Shutdown() {
    m_current = nullptr;
    m_system.reset();
  }

 private:
  SoundHostSettings m_settings;
  std::unique_ptr<ZySoundSystem> m_system;
  std::atomic<ZySoundSystem*> m_current{nullptr};
};

// InstallOpenAlFromBin, Load3DSound, Play3DSound and ToggleSoundEffects.
void RegisterSoundCommands(ZyCommandProcessor& commands, ZySoundHost& host);

}  // namespace zy
