// ZyOggStreamer: a worker that decodes an Ogg Vorbis file held in memory
// into the music source's five stream buffers, fading out before each
// change of stream and in after it. Requests and volume changes come from
// the main thread under the shared lock; decoding and refills run outside
// it. The owner stops the worker by its quit flag and joins it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "audio/al_binding.hpp"
#include "audio/ogg_memory_stream.hpp"
#include "platform/clock.hpp"
#include "platform/thread.hpp"

namespace zy {

class ZyOggStreamer : public ZyThread {
 public:
  static constexpr uint32_t kTickMs = 50;
  static constexpr uint32_t kFadeMs = 2000;
  static constexpr uint32_t kSilenceMs = 500;
  static constexpr uint32_t kIdleMs = 1000;
  static constexpr size_t kDecodeBytes = 16384;

  // The binding must be ready and outlive the streamer.
  ZyOggStreamer(ZyOpenAlBinding& binding, ZyCriticalSection& lock, Clock& clock);
  ~ZyOggStreamer() override;

  // Hands over a stream (empty data: stop after the fade-out).
  void Request(std::u16string name, std::vector<uint8_t> data, bool loop);
  void SetTargetVolume(float volume);
  // Sets the quit flag and wakes the worker; Join() then returns promptly.
  void Quit();

  // kPlaying: tick again soon (a stream plays or a switch is pending).
  enum class StepResult { kPlaying, kIdle, kQuit };
  // One round of the worker (without its wait): tests call it directly.
  StepResult Step();

  // Under the lock.
  bool Playing() const { return m_playing; }
  float CurrentVolume() const { return m_currentVolume; }

 protected:
  void Run() override;

 private:
  void PendingSwitchStep(uint32_t now);
  void FadeInStep(uint32_t now);
  void SetGain(float gain);
  bool StartStream(std::vector<uint8_t> data, bool loop);
  void StopStream();
  bool DecodeInto(ALuint buffer);
  bool Refill();
  bool Wait(uint32_t ms);  // false when woken by quit

  ZyOpenAlBinding& m_binding;
  ZyCriticalSection& m_lock;
  Clock& m_clock;
  std::mutex m_waitLock;
  std::condition_variable m_wake;
  bool m_quit = false;   // under m_waitLock
  bool m_poked = false;  // a request arrived; under m_waitLock
  bool m_playing = false;
  float m_currentVolume = 1.0f;
  float m_targetVolume = 1.0f;
  bool m_fadeIn = false;
  uint32_t m_fadeInStart = 0;
  bool m_loop = false;
  std::vector<uint8_t> m_data;
  OggMemoryStream m_decoder;
  ALenum m_format = AL_FORMAT_MONO16;
  std::vector<uint8_t> m_decodeBuffer;
  bool m_pending = false;
  std::u16string m_pendingName;
  std::vector<uint8_t> m_pendingData;
  bool m_pendingLoop = false;
  uint32_t m_switchTime = 0;
};

// a + (b - a) * min(elapsed / duration, 1).
float StreamLerp(float a, float b, uint32_t elapsed, uint32_t duration);

}  // namespace zy
