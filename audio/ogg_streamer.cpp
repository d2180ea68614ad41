// The Ogg streamer's rounds: pending switch, volume, fade-in, refill.
#include "audio/ogg_streamer.hpp"

#include <algorithm>
#include <thread>

namespace zy {

// For example, a = 1, b = 0, elapsed 500 and duration 2000 give 0.75. A zero duration gives b at
// once.
float StreamLerp(float a, float b, uint32_t elapsed, uint32_t duration) {
  if (duration == 0 || elapsed >= duration) return b;
  return a + (b - a) * static_cast<float>(elapsed) / static_cast<float>(duration);
}

ZyOggStreamer::ZyOggStreamer(ZyOpenAlBinding& binding, ZyCriticalSection& lock, Clock& clock)
    : m_binding(binding),
      m_lock(lock),
      m_clock(clock),
      m_decodeBuffer(kDecodeBytes),
      // A first request starts at once: its "fade-out" is long over.
      m_switchTime(clock.NowMs() - 300000) {}

// Quit and Join stop the worker thread first, so StopStream then runs on this thread alone.
ZyOggStreamer::~ZyOggStreamer() {
  Quit();
  Join();
  if (m_playing) StopStream();
}

void ZyOggStreamer::Request(std::u16string name, std::vector<uint8_t> data, bool loop) {
  CriticalSectionLock lock(m_lock.Mutex());
  // Only the first request of a switch stamps the time. A later request during the fade just
  // replaces the pending stream and keeps the fade's timing. When nothing is playing, the stamp
  // stays old and the switch happens on the next step.
  if (m_playing && !m_pending) m_switchTime = m_clock.NowMs();
  m_pending = true;
  m_pendingName = std::move(name);
  m_pendingData = std::move(data);
  m_pendingLoop = loop;
  {
    std::lock_guard<std::mutex> wait(m_waitLock);
    // m_poked cuts the worker's current wait short, so the request is seen promptly.
    m_poked = true;
  }
  m_wake.notify_all();
}

void ZyOggStreamer::SetTargetVolume(float volume) {
  CriticalSectionLock lock(m_lock.Mutex());
  m_targetVolume = volume;
}

void ZyOggStreamer::Quit() {
  RequestStop();
  {
    std::lock_guard<std::mutex> wait(m_waitLock);
    m_quit = true;
  }
  m_wake.notify_all();
}

// Sleeps up to `ms`; a request or quit ends the sleep early.
bool ZyOggStreamer::Wait(uint32_t ms) {
  std::unique_lock<std::mutex> wait(m_waitLock);
  m_wake.wait_for(wait, std::chrono::milliseconds(ms), [this] { return m_quit || m_poked; });
  // The poke is consumed here, so each request ends one wait.
  m_poked = false;
  return !m_quit;
}

void ZyOggStreamer::Run() {
  uint32_t wait = kTickMs;
  while (Wait(wait)) {
    const StepResult result = Step();
    if (result == StepResult::kQuit) return;
    // While something plays or a switch is pending, the worker ticks every 50 ms; when idle it
    // waits 1000 ms.
    wait = result == StepResult::kIdle ? kIdleMs : kTickMs;
  }
  // The worker reaches this point when Wait saw the quit flag, and it stops any stream under the
  // lock.
  CriticalSectionLock lock(m_lock.Mutex());
  if (m_playing) StopStream();
}

ZyOggStreamer::StepResult ZyOggStreamer::Step() {
  std::unique_lock<std::recursive_mutex> lock(m_lock.Mutex());
  const uint32_t now = m_clock.NowMs();
  if (m_pending) PendingSwitchStep(now);
  // A volume change takes effect at once here; a fade-in running in the same step then overrides
  // the gain.
  if (m_targetVolume != m_currentVolume) {
    m_currentVolume = m_targetVolume;
    SetGain(m_currentVolume);
  }
  if (m_fadeIn) FadeInStep(now);
  bool quit = false;
  {
    std::lock_guard<std::mutex> wait(m_waitLock);
    quit = m_quit;
  }
  if (quit) {
    if (m_playing) StopStream();
    return StepResult::kQuit;
  }
  // With nothing playing, a pending switch still needs quick ticks to finish its fade and silence.
  if (!m_playing) return m_pending ? StepResult::kPlaying : StepResult::kIdle;
  // Decoding runs outside the lock, so Request and SetTargetVolume do not wait on it.
  lock.unlock();
  const bool refilled = Refill();
  lock.lock();
  const AlEntryPoints& al = m_binding.Al();
  // Refill fails at the end of a stream that does not loop, and the stream stops then.
  if (!refilled) {
    if (m_playing) StopStream();
    return StepResult::kIdle;
  }
  ALint state = AL_PLAYING;
  al.alGetSourcei(m_binding.MusicSource(), AL_SOURCE_STATE, &state);
  // The source stops on its own when all queued buffers were played before a refill.
  if (state != AL_PLAYING) al.alSourcePlay(m_binding.MusicSource());  // after an underrun
  return StepResult::kPlaying;
}

// The old stream falls to silence over the fade time and stays silent a
// moment; then the new one starts (a stop request starts nothing).
void ZyOggStreamer::PendingSwitchStep(uint32_t now) {
  const uint32_t elapsed = now - m_switchTime;
  // The switch takes 2500 ms. For volume 0.8, elapsed 1000 gives gain 0.4. From 2000 to 2500 the
  // lerp gives 0, which is the silence.
  if (elapsed < kFadeMs + kSilenceMs) {
    SetGain(StreamLerp(m_currentVolume, 0.0f, elapsed, kFadeMs));
    return;
  }
  SetGain(0.0f);
  m_fadeIn = true;
  m_fadeInStart = now;
  // The pending request is cleared before starting, so a failed start is not tried again.
  std::vector<uint8_t> data = std::move(m_pendingData);
  const bool loop = m_pendingLoop;
  m_pending = false;
  m_pendingData.clear();
  m_pendingName.clear();
  if (m_playing) StopStream();
  // Empty data from a stop request makes StartStream return false, so nothing plays.
  StartStream(std::move(data), loop);
}

void ZyOggStreamer::FadeInStep(uint32_t now) {
  const uint32_t elapsed = now - m_fadeInStart;
  if (elapsed < kFadeMs) {
    // This ramps from 0 up to the current volume over kFadeMs.
    SetGain(StreamLerp(0.0f, m_currentVolume, elapsed, kFadeMs));
    return;
  }
  SetGain(m_currentVolume);
  m_fadeIn = false;
}

void ZyOggStreamer::SetGain(float gain) {
  m_binding.Al().alSourcef(m_binding.MusicSource(), AL_GAIN, gain);
}

// The decoder reads from m_data, so the data is kept for the life of the stream.
bool ZyOggStreamer::StartStream(std::vector<uint8_t> data, bool loop) {
  if (data.empty()) return false;
  m_data = std::move(data);
  m_loop = loop;
  if (!m_decoder.Open(m_data)) {
    m_data.clear();
    return false;
  }
  m_format = m_decoder.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  // All five buffers are filled before anything is queued. A failure part way through queues none
  // of them.
  for (ALuint buffer : m_binding.StreamBuffers()) {
    if (!DecodeInto(buffer)) {
      m_decoder.Close();
      m_data.clear();
      return false;
    }
  }
  const AlEntryPoints& al = m_binding.Al();
  al.alSourceQueueBuffers(m_binding.MusicSource(), kMusicStreamBuffers,
                          m_binding.StreamBuffers().data());
  al.alSourcePlay(m_binding.MusicSource());
  m_playing = true;
  return true;
}

void ZyOggStreamer::StopStream() {
  const AlEntryPoints& al = m_binding.Al();
  const ALuint source = m_binding.MusicSource();
  al.alSourceStop(source);
  ALint processed = 0;
  al.alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  // Stopping the source marks its queued buffers processed. At most five are unqueued.
  for (ALint i = 0; i < std::min<ALint>(processed, kMusicStreamBuffers); ++i) {
    ALuint buffer = 0;
    al.alSourceUnqueueBuffers(source, 1, &buffer);
  }
  m_playing = false;
  m_decoder.Close();
  m_data.clear();
}

// Fills one buffer; at the end a looping stream starts over.
bool ZyOggStreamer::DecodeInto(ALuint buffer) {
  size_t filled = 0;
  // The second attempt runs only when the first read nothing. A looping stream rewinds and reads
  // again, while any other stream ends. A partly filled buffer at the end is still used, and the
  // next call then reads 0 and rewinds.
  for (int attempt = 0; attempt < 2 && filled == 0; ++attempt) {
    if (attempt == 1 && (!m_loop || !m_decoder.Rewind())) return false;
    while (filled < kDecodeBytes) {
      const long got = m_decoder.Read(std::span<uint8_t>(m_decodeBuffer).subspan(filled));
      // A read of 0 (end of stream) or a negative one (decoder error) ends the fill.
      if (got <= 0) break;
      filled += static_cast<size_t>(got);
      std::this_thread::yield();
    }
  }
  if (filled == 0) return false;
  m_binding.Al().alBufferData(buffer, m_format, m_decodeBuffer.data(), static_cast<ALsizei>(filled),
                              static_cast<ALsizei>(m_decoder.Rate()));
  return true;
}

bool ZyOggStreamer::Refill() {
  const AlEntryPoints& al = m_binding.Al();
  const ALuint source = m_binding.MusicSource();
  ALint processed = 0;
  al.alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  // Each played buffer is unqueued, filled again and queued at the back, so playback order is
  // kept.
  for (ALint i = 0; i < std::min<ALint>(processed, kMusicStreamBuffers); ++i) {
    ALuint buffer = 0;
    al.alSourceUnqueueBuffers(source, 1, &buffer);
    // A failed fill leaves that buffer unqueued, and Step then stops the stream.
    if (!DecodeInto(buffer)) return false;
    al.alSourceQueueBuffers(source, 1, &buffer);
    std::this_thread::yield();
  }
  return true;
}

}  // namespace zy
