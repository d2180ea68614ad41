// ZySoundSystem: the sound database, the OpenAL binding, the listener and
// the fade-out list. Loads may come from loader threads: every lookup and
// every OpenAL call is made under the system's lock, decoding outside it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "audio/al_binding.hpp"
#include "audio/ogg_streamer.hpp"
#include "audio/sound_fade.hpp"
#include "audio/sound_object.hpp"
#include "base/matrix4.hpp"
#include "platform/clock.hpp"
#include "platform/thread.hpp"

namespace zy {

// A sound file's bytes (from the file bin or the loose file); fromBin tells
// which, for the log.
struct SoundFileBytes {
  std::optional<std::vector<uint8_t>> bytes;
  bool fromBin = false;
};
using SoundFileReader = std::function<SoundFileBytes(std::u16string_view path)>;

class ZySoundSystem {
 public:
  ZySoundSystem(std::unique_ptr<AlLibrary> library, std::u16string sounds_folder,
                SoundFileReader reader, Clock& clock);
  virtual ~ZySoundSystem();
  ZySoundSystem(const ZySoundSystem&) = delete;
  ZySoundSystem& operator=(const ZySoundSystem&) = delete;

  // Loads sounds folder + file, or sets the range of a loaded one. A failed
  // load keeps nothing, so the next load of that name tries again.
  bool Load(std::u16string_view file, float range);
  // True also when effects are off (nothing plays then).
  bool Play(std::u16string_view name, bool loop, std::optional<Point3> position,
            const void* owner = nullptr, std::optional<float> max_distance = std::nullopt);
  // Each tick with the camera's world transform.
  void UpdateListener(const Matrix4& camera, uint32_t now_ms);
  // Ramps the owner's playing source down to silence over the duration.
  bool FadeOut(const void* owner, uint32_t duration_ms);

  // The Ogg stream: a request hands the file's bytes to the streamer (made
  // and started on first use); nothing happens while streaming is disabled
  // or OpenAL is not ready.
  bool StreamRequest(std::u16string name, std::vector<uint8_t> data, bool loop);
  void StopStream();
  void SetStreamVolume(float volume);
  bool HasStreamer() const { return m_streamer != nullptr; }

  bool Ready() const { return m_binding.Ready(); }
  bool EffectsEnabled() const { return m_effectsEnabled; }
  void SetEffectsEnabled(bool on) { m_effectsEnabled = on; }
  bool StreamEnabled() const { return m_streamEnabled; }
  void SetStreamEnabled(bool on) { m_streamEnabled = on; }
  const std::u16string& SoundsFolder() const { return m_soundsFolder; }
  const Matrix4& ListenerMatrix() const { return m_listener; }
  ZyOpenAlBinding& Binding() { return m_binding; }
  ZyCriticalSection& Lock() { return m_lock; }
  Clock& SoundClock() { return m_clock; }
  const SoundFileReader& Reader() const { return m_reader; }
  // Under the lock: the named sound, or null.
  const ZySoundObject* Find(std::u16string_view name) const;

 private:
  bool Decode(std::u16string_view path, DecodedSound& out, bool& from_bin);
  bool Upload(const std::u16string& path, std::u16string_view file, float range,
              const DecodedSound& sound, bool from_bin);
  void StartOnSlot(int index, const ZySoundObject& sound, bool loop, const Point3& position,
                   const void* owner, std::optional<float> max_distance);
  void StepFades(uint32_t now_ms);
  void DropFade(int slot);
  ZyOggStreamer* Streamer();

  ZyCriticalSection m_lock;
  ZyOpenAlBinding m_binding;
  std::unordered_map<std::u16string, ZySoundObject> m_sounds;
  Matrix4 m_listener = kIdentityMatrix4;
  std::vector<SoundFade> m_fades;
  std::u16string m_soundsFolder;
  SoundFileReader m_reader;
  Clock& m_clock;
  bool m_effectsEnabled = true;
  bool m_streamEnabled = true;
  // Last: stopped and joined first, while the binding is still there.
  std::unique_ptr<ZyOggStreamer> m_streamer;
};

}  // namespace zy
