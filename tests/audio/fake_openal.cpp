/*
 * Implements the fake OpenAL entry points as free functions over one process-wide FakeAlState, and
 * wraps them in an AlLibrary whose entry table points at them. Every function increments the
 * shared call counter, then records into or reads from maps of sources and buffers keyed by the
 * names it hands out. Tests reach the state through FakeAl() and reset it by assigning a fresh
 * FakeAlState before building a binding. Between streamer steps they then inspect fields, or poke
 * ones such as processed.
 */
#include "audio/fake_openal.hpp"

#include <cstring>

namespace zy::test {

namespace {

// The one state every fake function and FakeAl() share; resetting it by assignment also restarts
// name numbering at 1.
FakeAlState g_fakeAl;
// Only the addresses of these two matter: they give open and create distinct non-null handles.
int g_fakeDevice = 0;
int g_fakeContext = 0;

// Returns null when a test clears openDevice, so a failed device open can be exercised.
ALCdevice* FakeOpenDevice(const ALCchar*) {
  ++g_fakeAl.calls;
  return g_fakeAl.openDevice ? reinterpret_cast<ALCdevice*>(&g_fakeDevice) : nullptr;
}
void FakeListenerfv(ALenum param, const ALfloat* v) {
  ++g_fakeAl.calls;
  if (param == AL_ORIENTATION) std::memcpy(g_fakeAl.orientation.data(), v, 6 * sizeof(float));
}
ALCcontext* FakeCreateContext(ALCdevice*, const ALCint*) {
  ++g_fakeAl.calls;
  return reinterpret_cast<ALCcontext*>(&g_fakeContext);
}
ALCboolean FakeMakeCurrent(ALCcontext* c) {
  ++g_fakeAl.calls;
  g_fakeAl.contextCurrent = c != nullptr;
  return ALC_TRUE;
}
ALCboolean FakeCloseDevice(ALCdevice*) {
  ++g_fakeAl.calls;
  return ALC_TRUE;
}
void FakeListener3f(ALenum param, ALfloat x, ALfloat y, ALfloat z) {
  ++g_fakeAl.calls;
  if (param == AL_POSITION) g_fakeAl.listener = {x, y, z};
}
// Buffers and sources draw from the same nextName counter, so no buffer shares a name with a
// source; two buffers then one source get 1, 2 and 3.
void FakeGenBuffers(ALsizei n, ALuint* out) {
  ++g_fakeAl.calls;
  for (ALsizei i = 0; i < n; ++i) {
    out[i] = g_fakeAl.nextName++;
    g_fakeAl.buffers[out[i]] = {};
  }
}
// Reading the error clears it, so a second call in a row returns AL_NO_ERROR.
ALenum FakeGetError() {
  ++g_fakeAl.calls;
  const ALenum e = g_fakeAl.error;
  g_fakeAl.error = AL_NO_ERROR;
  return e;
}
// Keeps the format, byte size and rate but not the samples; the streamer tests tell songs apart by
// the stored rate.
void FakeBufferData(ALuint b, ALenum format, const ALvoid*, ALsizei size, ALsizei rate) {
  ++g_fakeAl.calls;
  g_fakeAl.buffers[b] = {format, static_cast<size_t>(size), rate};
}
// At the limit it sets AL_OUT_OF_MEMORY and returns, leaving the later out slots unwritten: with
// sourceLimit 2 and one source alive, asking for three creates one.
void FakeGenSources(ALsizei n, ALuint* out) {
  ++g_fakeAl.calls;
  for (ALsizei i = 0; i < n; ++i) {
    if (static_cast<int>(g_fakeAl.sources.size()) >= g_fakeAl.sourceLimit) {
      g_fakeAl.error = AL_OUT_OF_MEMORY;
      return;
    }
    out[i] = g_fakeAl.nextName++;
    g_fakeAl.sources[out[i]] = {};
  }
}
// std::map's operator[] adds a default source for a name not generated yet, so property calls
// never fail here.
void FakeSourcei(ALuint s, ALenum p, ALint v) {
  ++g_fakeAl.calls;
  FakeAlSource& src = g_fakeAl.sources[s];
  if (p == AL_BUFFER) src.buffer = v;
  if (p == AL_LOOPING) src.looping = v;
  if (p == AL_SOURCE_RELATIVE) src.relative = v;
}
void FakeSourcePlay(ALuint s) {
  ++g_fakeAl.calls;
  ++g_fakeAl.sources[s].plays;
  g_fakeAl.sources[s].state = AL_PLAYING;
}
// Stopping marks every queued buffer processed, so a following unqueue can take them all back.
void FakeSourceStop(ALuint s) {
  ++g_fakeAl.calls;
  FakeAlSource& src = g_fakeAl.sources[s];
  ++src.stops;
  src.state = AL_STOPPED;
  src.processed = static_cast<int>(src.queued.size());
}
// The known format names map to their AL constants; any other name gives 0.
ALenum FakeGetEnumValue(const ALchar* name) {
  ++g_fakeAl.calls;
  const std::string n = name;
  if (n == "AL_FORMAT_MONO8") return AL_FORMAT_MONO8;
  if (n == "AL_FORMAT_MONO16") return AL_FORMAT_MONO16;
  if (n == "AL_FORMAT_STEREO8") return AL_FORMAT_STEREO8;
  if (n == "AL_FORMAT_STEREO16") return AL_FORMAT_STEREO16;
  if (n == "AL_FORMAT_QUAD16") return 0x1205;
  return 0;
}
void FakeDeleteSources(ALsizei n, const ALuint* s) {
  ++g_fakeAl.calls;
  for (ALsizei i = 0; i < n; ++i) g_fakeAl.sources.erase(s[i]);
}
const ALCchar* FakeGetString(ALCdevice*, ALCenum) {
  ++g_fakeAl.calls;
  return "Fake Device";
}
void FakeSourcefv(ALuint, ALenum, const ALfloat*) { ++g_fakeAl.calls; }
void FakeSource3f(ALuint s, ALenum p, ALfloat x, ALfloat y, ALfloat z) {
  ++g_fakeAl.calls;
  if (p == AL_POSITION) g_fakeAl.sources[s].position = {x, y, z};
}
void FakeSourcef(ALuint s, ALenum p, ALfloat v) {
  ++g_fakeAl.calls;
  FakeAlSource& src = g_fakeAl.sources[s];
  if (p == AL_GAIN) src.gain = v;
  if (p == AL_ROLLOFF_FACTOR) src.rolloff = v;
  if (p == AL_REFERENCE_DISTANCE) src.reference = v;
}
void FakeDistanceModel(ALenum) { ++g_fakeAl.calls; }
void FakeDeleteBuffers(ALsizei n, const ALuint* b) {
  ++g_fakeAl.calls;
  for (ALsizei i = 0; i < n; ++i) g_fakeAl.buffers.erase(b[i]);
}
void FakeDestroyContext(ALCcontext*) { ++g_fakeAl.calls; }
void FakeQueueBuffers(ALuint s, ALsizei n, const ALuint* b) {
  ++g_fakeAl.calls;
  for (ALsizei i = 0; i < n; ++i) g_fakeAl.sources[s].queued.push_back(b[i]);
}
void FakeGetSourcei(ALuint s, ALenum p, ALint* v) {
  ++g_fakeAl.calls;
  const FakeAlSource& src = g_fakeAl.sources[s];
  if (p == AL_BUFFERS_PROCESSED) *v = src.processed;
  if (p == AL_SOURCE_STATE) *v = src.state;
}
// Takes buffers from the front of the queue, lowering processed for each one; once the queue is
// empty it stops early and leaves the rest of b untouched.
void FakeUnqueueBuffers(ALuint s, ALsizei n, ALuint* b) {
  ++g_fakeAl.calls;
  FakeAlSource& src = g_fakeAl.sources[s];
  for (ALsizei i = 0; i < n && !src.queued.empty(); ++i) {
    b[i] = src.queued.front();
    src.queued.erase(src.queued.begin());
    if (src.processed > 0) --src.processed;
  }
}

// Fills the entry table once, at construction; every binding built from this library then calls
// the functions above.
class FakeAlLibrary : public AlLibrary {
 public:
  FakeAlLibrary() {
    AlEntryPoints& e = m_entries;
    e.alcOpenDevice = FakeOpenDevice;
    e.alListenerfv = FakeListenerfv;
    e.alcCreateContext = FakeCreateContext;
    e.alcMakeContextCurrent = FakeMakeCurrent;
    e.alcCloseDevice = FakeCloseDevice;
    e.alListener3f = FakeListener3f;
    e.alGenBuffers = FakeGenBuffers;
    e.alGetError = FakeGetError;
    e.alBufferData = FakeBufferData;
    e.alGenSources = FakeGenSources;
    e.alSourcei = FakeSourcei;
    e.alSourcePlay = FakeSourcePlay;
    e.alSourceStop = FakeSourceStop;
    e.alGetEnumValue = FakeGetEnumValue;
    e.alDeleteSources = FakeDeleteSources;
    e.alcGetString = FakeGetString;
    e.alSourcefv = FakeSourcefv;
    e.alSource3f = FakeSource3f;
    e.alSourcef = FakeSourcef;
    e.alDistanceModel = FakeDistanceModel;
    e.alDeleteBuffers = FakeDeleteBuffers;
    e.alcDestroyContext = FakeDestroyContext;
    e.alSourceQueueBuffers = FakeQueueBuffers;
    e.alGetSourcei = FakeGetSourcei;
    e.alSourceUnqueueBuffers = FakeUnqueueBuffers;
  }
  const AlEntryPoints& Entries() const override { return m_entries; }

 private:
  AlEntryPoints m_entries;
};

}  // namespace

FakeAlState& FakeAl() { return g_fakeAl; }

std::unique_ptr<AlLibrary> MakeFakeAlLibrary() { return std::make_unique<FakeAlLibrary>(); }

}  // namespace zy::test
