// One second of game audio mixed on OpenAL Soft's loopback device
// (ALC_SOFT_loopback: rendered on demand, no sound card) in 16 ms steps:
// each step runs the listener update with its fades and one streamer round
// (refilling the stream's buffers), then renders 16 ms. 63 looping effects
// at spread positions plus the Ogg stream fill all 64 sources. Next to it,
// decoding the stream's one second of Ogg Vorbis alone: the share of the
// mixing step that is not decoding is what the sound system and OpenAL add.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/ogg_memory_stream.hpp"
#include "audio/ogg_streamer.hpp"
#include "audio/ogg_writer.hpp"
#include "audio/sound_system.hpp"
#include "audio/wave_writer.hpp"

namespace {

constexpr int kMixRate = 44100;
constexpr int kStepMs = 16;
constexpr int kStepsPerSecond = 1000 / kStepMs + 1;  // 63 steps: at least one second
constexpr int kEffects = 63;

LPALCLOOPBACKOPENDEVICESOFT g_loopbackOpen = nullptr;
LPALCRENDERSAMPLESSOFT g_renderSamples = nullptr;
ALCcontext* (*g_createContext)(ALCdevice*, const ALCint*) = nullptr;
ALCdevice* g_loopbackDevice = nullptr;

ALCdevice* BenchOpenLoopback(const ALCchar*) {
  g_loopbackDevice = g_loopbackOpen(nullptr);
  return g_loopbackDevice;
}

ALCcontext* BenchCreateLoopbackContext(ALCdevice* device, const ALCint*) {
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               kMixRate,
                               0};
  return g_createContext(device, attributes);
}

// The system's OpenAL with the device and context made on the loopback device.
class LoopbackAlLibrary : public zy::AlLibrary {
 public:
  explicit LoopbackAlLibrary(void* handle) : m_handle(handle) {}
  ~LoopbackAlLibrary() override { dlclose(m_handle); }
  const zy::AlEntryPoints& Entries() const override { return m_entries; }
  bool Load() {
    for (size_t i = 0; i < zy::kAlEntryPointNames.size(); ++i) {
      void* address = dlsym(m_handle, zy::kAlEntryPointNames[i]);
      if (!address) return false;
      zy::SetAlEntryPoint(m_entries, i, address);
    }
    g_loopbackOpen =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(dlsym(m_handle, "alcLoopbackOpenDeviceSOFT"));
    g_renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(dlsym(m_handle, "alcRenderSamplesSOFT"));
    if (!g_loopbackOpen || !g_renderSamples) return false;
    g_createContext = m_entries.alcCreateContext;
    m_entries.alcOpenDevice = BenchOpenLoopback;
    m_entries.alcCreateContext = BenchCreateLoopbackContext;
    return true;
  }

 private:
  void* m_handle;
  zy::AlEntryPoints m_entries;
};

std::unique_ptr<zy::AlLibrary> OpenLoopbackLibrary() {
  void* handle = dlopen(zy::kOpenAlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  auto library = std::make_unique<LoopbackAlLibrary>(handle);
  if (!library->Load()) return nullptr;
  return library;
}

std::vector<uint8_t> StreamSecond() { return zy::test::ToneOgg(523, kMixRate, 1.0, 2); }

void BM_MixOneSecond(benchmark::State& state) {
  zy::FakeClock clock(0);
  const std::vector<uint8_t> effect = zy::test::ToneWave(440, 22050, 1.0, 1);
  zy::ZySoundSystem sound(
      OpenLoopbackLibrary(), u"",
      [&effect](std::u16string_view) {
        return zy::SoundFileBytes{effect, false};
      },
      clock);
  if (!sound.Ready() || sound.Binding().UsableSources() < kEffects) {
    state.SkipWithError("no OpenAL loopback device");
    return;
  }
  sound.Load(u"effect.wav", 0.0f);
  for (int i = 0; i < kEffects; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kEffects;
    sound.Play(u"effect.wav", true,
               zy::Point3{30.0f * std::cos(angle), 0.0f, 30.0f * std::sin(angle)}, nullptr, 200.0f);
  }
  zy::ZyOggStreamer streamer(sound.Binding(), sound.Lock(), clock);
  streamer.Request(u"song.ogg", StreamSecond(), true);
  streamer.Step();
  std::vector<int16_t> mixed(size_t(kMixRate) * kStepMs / 1000 * 2);
  zy::Matrix4 camera = zy::kIdentityMatrix4;
  for (auto _ : state) {
    for (int step = 0; step < kStepsPerSecond; ++step) {
      clock.Advance(kStepMs);
      camera[12] = static_cast<float>(step % 10);
      sound.UpdateListener(camera, clock.NowMs());
      streamer.Step();
      g_renderSamples(g_loopbackDevice, mixed.data(), static_cast<ALCsizei>(mixed.size() / 2));
    }
    benchmark::DoNotOptimize(mixed.data());
  }
  state.counters["playing"] = streamer.Playing() ? 1 : 0;
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

void BM_DecodeOggSecondAlone(benchmark::State& state) {
  const std::vector<uint8_t> song = StreamSecond();
  for (auto _ : state) {
    zy::DecodedSound decoded;
    zy::DecodeOgg(song, decoded);
    benchmark::DoNotOptimize(decoded.data.data());
  }
}
BENCHMARK(BM_DecodeOggSecondAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
