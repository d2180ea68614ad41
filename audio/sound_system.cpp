// Loading and playing sound effects, and the listener step.
#include "audio/sound_system.hpp"

#include <algorithm>

#include "audio/listener.hpp"
#include "audio/ogg_memory_stream.hpp"
#include "audio/wave_reader.hpp"
#include "platform/log.hpp"

namespace zy {

namespace {

// The extension after the last ".", lower-cased (ASCII).
std::u16string SoundExtensionLower(std::u16string_view name) {
  // Searches the whole path, so "Sounds\\a.b\\x" yields "b\\x" and is refused. Only ASCII letters
  // are lowered: "Boom.WAV" gives "wav".
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  std::u16string ext(name.substr(dot + 1));
  for (char16_t& c : ext) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return ext;
}

}  // namespace

ZySoundSystem::ZySoundSystem(std::unique_ptr<AlLibrary> library, std::u16string sounds_folder,
                             SoundFileReader reader, Clock& clock)
    : m_binding(std::move(library)),
      m_soundsFolder(std::move(sounds_folder)),
      m_reader(std::move(reader)),
      m_clock(clock) {}

ZySoundSystem::~ZySoundSystem() {
  m_streamer.reset();  // quits and joins before OpenAL goes
  CriticalSectionLock lock(m_lock.Mutex());
  if (!m_binding.Ready()) return;
  const AlEntryPoints& al = m_binding.Al();
  for (auto& entry : m_sounds) {
    if (entry.second.loaded) al.alDeleteBuffers(1, &entry.second.buffer);
  }
}

const ZySoundObject* ZySoundSystem::Find(std::u16string_view name) const {
  const auto it = m_sounds.find(std::u16string(name));
  return it == m_sounds.end() ? nullptr : &it->second;
}

// The lock is held only for the quick lookup and again inside Upload, so decoding never blocks
// other threads. Two loaders of one name may both decode it, but only the first Upload stores it.
bool ZySoundSystem::Load(std::u16string_view file, float range) {
  {
    CriticalSectionLock lock(m_lock.Mutex());
    if (!m_binding.Ready()) return false;
    const auto it = m_sounds.find(std::u16string(file));
    if (it != m_sounds.end()) {
      // A loaded sound only has its range replaced; its data is not read again.
      it->second.range = range;
      return true;
    }
  }
  // The folder is prepended with no separator added, so it must end with one, as the host's
  // default "Sounds\\" does.
  const std::u16string path = m_soundsFolder + std::u16string(file);
  DecodedSound sound;
  bool from_bin = false;
  // from_bin stays false when the extension is refused before anything is read.
  if (!Decode(path, sound, from_bin)) {
    LogLinePair(
        from_bin ? u"From Bin ZySoundObject: Failed to load" : u"ZySoundObject: Failed to load",
        path);
    return false;
  }
  return Upload(path, file, range, sound, from_bin);
}

bool ZySoundSystem::Decode(std::u16string_view path, DecodedSound& out, bool& from_bin) {
  const std::u16string ext = SoundExtensionLower(path);
  if (ext != u"wav" && ext != u"ogg") return false;
  // With no reader the bytes are absent, and the failure is logged as an invalid file name.
  SoundFileBytes read = m_reader ? m_reader(path) : SoundFileBytes{};
  from_bin = read.fromBin;
  if (!read.bytes) {
    LogLinePair(from_bin ? u"ZySoundObject() Failed to get data from active compressed bin filename"
                         : u"LWR_INVALIDFILENAME ",
                path);
    return false;
  }
  // Every file that is not "ogg" reaches this point as "wav".
  if (ext == u"ogg") return DecodeOgg(*read.bytes, out);
  return ReadWave(*read.bytes, out) == WaveResult::kOk;
}

bool ZySoundSystem::Upload(const std::u16string& path, std::u16string_view file, float range,
                           const DecodedSound& sound, bool from_bin) {
  CriticalSectionLock lock(m_lock.Mutex());
  if (!m_binding.Ready()) return false;
  const auto it = m_sounds.find(std::u16string(file));
  if (it != m_sounds.end()) {  // another loader got there first
    it->second.range = range;
    return true;
  }
  const AlEntryPoints& al = m_binding.Al();
  ZySoundObject object;
  object.name = std::u16string(file);
  object.range = range;
  object.format = sound.format;
  // The decoder's format name is resolved by OpenAL at run time; a name it does not know gives 0,
  // and the load fails.
  object.alFormat = sound.alFormatName ? al.alGetEnumValue(sound.alFormatName) : 0;
  const auto fail = [&path, from_bin] {
    LogLinePair(from_bin ? u"From Bin ZySoundObject/alBufferData: Failed to load"
                         : u"ZySoundObject/alBufferData: Failed to load",
                path);
    return false;
  };
  // The size limit keeps the cast to the signed 32-bit ALsizei from going negative.
  if (object.alFormat == 0 || sound.data.size() > 0x7FFFFFFFu) return fail();
  // Clears any pending error so the checks after alGenBuffers and alBufferData see only their own.
  al.alGetError();
  al.alGenBuffers(1, &object.buffer);
  if (al.alGetError() != AL_NO_ERROR) return fail();
  al.alBufferData(object.buffer, object.alFormat, sound.data.data(),
                  static_cast<ALsizei>(sound.data.size()),
                  static_cast<ALsizei>(sound.format.sampleRate));
  if (al.alGetError() != AL_NO_ERROR) {
    // The buffer is freed so that a failed upload leaves nothing behind and a later load retries.
    al.alDeleteBuffers(1, &object.buffer);
    return fail();
  }
  object.loaded = true;
  // The key is the file name as given, not the full path; Play and Find look sounds up by that
  // same name.
  m_sounds.emplace(object.name, std::move(object));
  return true;
}

bool ZySoundSystem::Play(std::u16string_view name, bool loop, std::optional<Point3> position,
                         const void* owner, std::optional<float> max_distance) {
  // Checked before the lock and the lookup, so it returns true even for a name that was never
  // loaded.
  if (!m_effectsEnabled) return true;
  CriticalSectionLock lock(m_lock.Mutex());
  if (!m_binding.Ready()) return false;
  const auto it = m_sounds.find(std::u16string(name));
  if (it == m_sounds.end() || !it->second.loaded) return false;
  ZySoundObject& sound = it->second;
  auto& slots = m_binding.Slots();
  // The listener position comes from the matrix kept by UpdateListener; before the first update
  // that matrix is the identity, so the position is the origin.
  SlotRequest request{name, sound.range, loop, position, owner, MatrixPosition(m_listener)};
  const SlotChoice choice = ChooseSoundSlot(slots, m_binding.UsableSources(), request);
  if (choice.slot < 0) return false;
  const AlEntryPoints& al = m_binding.Al();
  SoundSlot& slot = slots[choice.slot];
  if (choice.moveOnly) {
    // A move with no position puts the source at the origin. The call returns false even though
    // the sound keeps playing.
    slot.position = position.value_or(Point3{});
    al.alSource3f(slot.source, AL_POSITION, slot.position.x, slot.position.y, slot.position.z);
    return false;
  }
  // A non-positional sound is placed where the listener is at the start and does not follow the
  // listener afterwards.
  StartOnSlot(choice.slot, sound, loop, position.value_or(MatrixPosition(m_listener)), owner,
              max_distance);
  sound.lastSlot = choice.slot;
  // Clears stale errors so the result reflects only alSourcePlay.
  al.alGetError();
  al.alSourcePlay(slot.source);
  return al.alGetError() == AL_NO_ERROR;
}

void ZySoundSystem::StartOnSlot(int index, const ZySoundObject& sound, bool loop,
                                const Point3& position, const void* owner,
                                std::optional<float> max_distance) {
  const AlEntryPoints& al = m_binding.Al();
  SoundSlot& slot = m_binding.Slots()[index];
  // Dropping the slot's pending fade keeps the new sound from being faded and stopped.
  DropFade(index);
  // The source is stopped first because OpenAL does not allow the buffer of a playing source to be
  // changed.
  al.alSourceStop(slot.source);
  al.alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(sound.buffer));
  slot.startMs = m_clock.NowMs();
  slot.owner = owner;
  slot.looping = loop;
  slot.soundName = sound.name;
  slot.playing = true;
  slot.maxDistance = sound.range;
  slot.position = position;
  slot.referenceDistance = kSoundReferenceDistance;
  al.alSource3f(slot.source, AL_POSITION, position.x, position.y, position.z);
  al.alSourcei(slot.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // An explicit maximum distance wins; otherwise the sound's range is used if positive; otherwise
  // rolloff is 0. For example, range 1000 and reference 1 give rolloff 99/999 ≈ 0.0991, so the
  // gain is 1/(1+0.0991×999) = 0.01 at 1000.
  std::optional<float> m = max_distance;
  if (!m && sound.range > 0.0f) m = sound.range;
  slot.rolloff = RolloffForMaxDistance(m, slot.referenceDistance);
  al.alSourcef(slot.source, AL_ROLLOFF_FACTOR, slot.rolloff);
  al.alSourcef(slot.source, AL_REFERENCE_DISTANCE, slot.referenceDistance);
  // Full gain is restored because an earlier fade on this source may have lowered it.
  al.alSourcef(slot.source, AL_GAIN, 1.0f);
}

void ZySoundSystem::UpdateListener(const Matrix4& camera, uint32_t now_ms) {
  CriticalSectionLock lock(m_lock.Mutex());
  if (!m_binding.Ready()) return;
  const AlEntryPoints& al = m_binding.Al();
  // The orientation is derived from the camera matrix, and the position from its translation
  // elements 12 to 14.
  const std::array<float, 6> orientation = ListenerOrientation(camera);
  al.alListenerfv(AL_ORIENTATION, orientation.data());
  al.alListener3f(AL_POSITION, camera[12], camera[13], camera[14]);
  m_listener = camera;
  // Fades advance only here, under the same lock, so they progress only while UpdateListener is
  // called each tick.
  StepFades(now_ms);
}

bool ZySoundSystem::FadeOut(const void* owner, uint32_t duration_ms) {
  CriticalSectionLock lock(m_lock.Mutex());
  if (!m_binding.Ready() || !owner) return false;
  auto& slots = m_binding.Slots();
  // Only the owner's first playing slot is faded, so one call fades one source.
  for (int i = 0; i < m_binding.UsableSources(); ++i) {
    if (slots[i].owner != owner || !slots[i].playing) continue;
    DropFade(i);
    // The fade starts from gain 1.0 whatever the current gain is, and from the slot's current
    // rolloff.
    m_fades.push_back({i, 1.0f, slots[i].rolloff, duration_ms, m_clock.NowMs()});
    return true;
  }
  return false;
}

void ZySoundSystem::StepFades(uint32_t now_ms) {
  const AlEntryPoints& al = m_binding.Al();
  auto& slots = m_binding.Slots();
  for (auto it = m_fades.begin(); it != m_fades.end();) {
    SoundSlot& slot = slots[it->slot];
    const FadeLevel level = FadeLevelAt(*it, now_ms);
    // A finished slot is stopped and its owner cleared, so ChooseSoundSlot treats it as free
    // again.
    if (level.done) {
      al.alSourceStop(slot.source);
      slot.playing = false;
      slot.looping = false;
      slot.owner = nullptr;
      it = m_fades.erase(it);
      continue;
    }
    al.alSourcef(slot.source, AL_GAIN, level.gain);
    al.alSourcef(slot.source, AL_ROLLOFF_FACTOR, level.rolloff);
    ++it;
  }
}

// Removes every fade entry for the slot, leaving at most none for it.
void ZySoundSystem::DropFade(int slot) {
  m_fades.erase(std::remove_if(m_fades.begin(), m_fades.end(),
                               [slot](const SoundFade& f) { return f.slot == slot; }),
                m_fades.end());
}

// Takes no lock of its own. The streamer is created on first use and shares the binding, the lock
// and the clock.
ZyOggStreamer* ZySoundSystem::Streamer() {
  if (!m_binding.Ready()) return nullptr;
  if (!m_streamer) {
    m_streamer = std::make_unique<ZyOggStreamer>(m_binding, m_lock, m_clock);
    m_streamer->Start();
  }
  return m_streamer.get();
}

bool ZySoundSystem::StreamRequest(std::u16string name, std::vector<uint8_t> data, bool loop) {
  // Checked before Streamer(), so while streaming is disabled no streamer is ever created.
  if (!m_streamEnabled) return false;
  ZyOggStreamer* streamer = Streamer();
  if (!streamer) return false;
  streamer->Request(std::move(name), std::move(data), loop);
  return true;
}

void ZySoundSystem::StopStream() {
  // Sends an empty, non-looping request; if no streamer has been made, nothing happens and none is
  // created.
  if (m_streamer) m_streamer->Request({}, {}, false);
}

void ZySoundSystem::SetStreamVolume(float volume) {
  // Unlike StopStream, this creates and starts the streamer if none exists yet.
  if (ZyOggStreamer* streamer = Streamer()) streamer->SetTargetVolume(volume);
}

}  // namespace zy
