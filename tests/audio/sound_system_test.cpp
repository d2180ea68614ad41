#include "audio/sound_system.hpp"

#include <gtest/gtest.h>

#include <map>

#include "audio/fake_openal.hpp"
#include "audio/wave_writer.hpp"
#include "platform/log.hpp"

namespace zy {
namespace {

using test::FakeAl;

// A sound system on the fake library over files held in a map.
class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the shared fake before each test. beep.wav is 16-bit mono at 8000 Hz and 0.1 s long.
    FakeAl() = test::FakeAlState{};
    files[u"Sounds\\beep.wav"] = test::ToneWave(440, 8000, 0.1, 1);
  }
  std::unique_ptr<ZySoundSystem> Make(int source_limit = 64) {
    // Set before construction, so the sources the system generates are bounded by this limit.
    FakeAl().sourceLimit = source_limit;
    return std::make_unique<ZySoundSystem>(
        test::MakeFakeAlLibrary(), u"Sounds\\",
        [this](std::u16string_view path) {
          SoundFileBytes read;
          const auto it = files.find(std::u16string(path));
          if (it != files.end()) read.bytes = it->second;
          return read;
        },
        clock);
  }
  // Looks up the fake source record behind slot i, so tests can read what the system last set on
  // that source.
  const test::FakeAlSource& SlotSource(ZySoundSystem& s, int i) {
    return FakeAl().sources[s.Binding().Slots()[i].source];
  }

  std::map<std::u16string, std::vector<uint8_t>> files;
  FakeClock clock{1000};
  MemoryLogSink log;
  ScopedLogSink scope{&log};
};

TEST_F(SoundSystemTest, UsableSourcesAreThoseGenerated) {
  struct Case {
    int limit;
    int usable;
  };
  // The music source takes one of the limit.
  for (const Case c : {Case{64, 63}, Case{11, 10}, Case{1, 0}, Case{0, 0}}) {
    auto sound = Make(c.limit);
    EXPECT_EQ(sound->Binding().UsableSources(), c.usable) << c.limit;
  }
}

// ToneWave wrote 16-bit mono at 8000 Hz, hence MONO16 and rate 8000. A load maximum of 1000 gives
// the same rolloff that RolloffForMaxDistance computes, with reference 1 and full gain.
TEST_F(SoundSystemTest, LoadsMono16AndPlaysWithRolloffAndFullGain) {
  auto sound = Make();
  ASSERT_TRUE(sound->Load(u"beep.wav", 1000.0f));
  const ZySoundObject* object = sound->Find(u"beep.wav");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(FakeAl().buffers[object->buffer].format, AL_FORMAT_MONO16);
  EXPECT_EQ(FakeAl().buffers[object->buffer].rate, 8000);
  ASSERT_TRUE(sound->Play(u"beep.wav", false, Point3{1, 2, 3}));
  const test::FakeAlSource& src = SlotSource(*sound, 0);
  EXPECT_EQ(src.plays, 1);
  EXPECT_FLOAT_EQ(src.rolloff, static_cast<float>(99.00000223517424 / 999.0));
  EXPECT_FLOAT_EQ(src.reference, 1.0f);
  EXPECT_FLOAT_EQ(src.gain, 1.0f);
  EXPECT_EQ(src.position, (std::array<float, 3>{1, 2, 3}));
}

TEST_F(SoundSystemTest, SmallMaximumDistanceGivesNoRolloff) {
  auto sound = Make();
  ASSERT_TRUE(sound->Load(u"beep.wav", 0.0f));
  ASSERT_TRUE(sound->Play(u"beep.wav", false, Point3{}, nullptr, 0.5f));
  EXPECT_FLOAT_EQ(SlotSource(*sound, 0).rolloff, 0.0f);
}

// A failed load is not remembered: once the file appears in the map, the next Load reads it.
TEST_F(SoundSystemTest, FailedLoadIsRetriedByTheNextLoad) {
  auto sound = Make();
  EXPECT_FALSE(sound->Load(u"late.wav", 10.0f));
  EXPECT_TRUE(log.Contains(u"LWR_INVALIDFILENAME :Sounds\\late.wav"));
  EXPECT_FALSE(sound->Play(u"late.wav", false, std::nullopt));
  files[u"Sounds\\late.wav"] = test::ToneWave(440, 8000, 0.1, 1);
  EXPECT_TRUE(sound->Load(u"late.wav", 10.0f));
  EXPECT_TRUE(sound->Play(u"late.wav", false, std::nullopt));
}

TEST_F(SoundSystemTest, OtherExtensionsAndBadWavesDoNotLoad) {
  // Valid wave bytes under an .mp3 name still fail to load, so the name is judged and not only the
  // content.
  files[u"Sounds\\x.mp3"] = test::ToneWave(440, 8000, 0.1, 1);
  files[u"Sounds\\bad.wav"] = {'R', 'I', 'F', 'F'};
  auto sound = Make();
  EXPECT_FALSE(sound->Load(u"x.mp3", 1.0f));
  EXPECT_FALSE(sound->Load(u"bad.wav", 1.0f));
  EXPECT_TRUE(log.Contains(u"ZySoundObject: Failed to load:Sounds\\bad.wav"));
}

TEST_F(SoundSystemTest, FadeOutRampsThenStopsAndAPlayDropsTheFade) {
  auto sound = Make();
  ASSERT_TRUE(sound->Load(u"beep.wav", 0.0f));
  int owner = 0;
  ASSERT_TRUE(sound->Play(u"beep.wav", true, std::nullopt, &owner));
  ASSERT_TRUE(sound->FadeOut(&owner, 1000));
  clock.Advance(500);
  // UpdateListener advances fades to the given time: 500 ms into a 1000 ms fade leaves both gain
  // and rolloff at 0.5.
  sound->UpdateListener(kIdentityMatrix4, clock.NowMs());
  EXPECT_FLOAT_EQ(SlotSource(*sound, 0).gain, 0.5f);
  EXPECT_FLOAT_EQ(SlotSource(*sound, 0).rolloff, 0.5f);
  // Played again: full gain, and the fade no longer touches it.
  ASSERT_TRUE(sound->Play(u"beep.wav", false, std::nullopt, &owner));
  EXPECT_FLOAT_EQ(SlotSource(*sound, 0).gain, 1.0f);
  clock.Advance(2000);
  sound->UpdateListener(kIdentityMatrix4, clock.NowMs());
  EXPECT_TRUE(sound->Binding().Slots()[0].playing);
  EXPECT_FLOAT_EQ(SlotSource(*sound, 0).gain, 1.0f);
  // A fade that runs out stops the source and frees the slot.
  ASSERT_TRUE(sound->FadeOut(&owner, 100));
  clock.Advance(100);
  sound->UpdateListener(kIdentityMatrix4, clock.NowMs());
  EXPECT_FALSE(sound->Binding().Slots()[0].playing);
  EXPECT_EQ(sound->Binding().Slots()[0].owner, nullptr);
}

TEST_F(SoundSystemTest, ListenerFollowsTheCamera) {
  auto sound = Make();
  // Elements 4-6 give up (0, 1, 0), the negation of elements 8-10 gives at (-1, 0, 0), and
  // elements 12-14 give the position (5, 6, 7).
  const Matrix4 yaw = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1};
  sound->UpdateListener(yaw, 0);
  EXPECT_EQ(FakeAl().orientation, (std::array<float, 6>{-1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(FakeAl().listener, (std::array<float, 3>{5, 6, 7}));
  // A non-positional sound plays at the listener.
  ASSERT_TRUE(sound->Load(u"beep.wav", 0.0f));
  ASSERT_TRUE(sound->Play(u"beep.wav", false, std::nullopt));
  EXPECT_EQ(SlotSource(*sound, 0).position, (std::array<float, 3>{5, 6, 7}));
}

TEST_F(SoundSystemTest, EffectsOffPlaysNothingButSucceeds) {
  auto sound = Make();
  ASSERT_TRUE(sound->Load(u"beep.wav", 0.0f));
  sound->SetEffectsEnabled(false);
  EXPECT_TRUE(sound->Play(u"beep.wav", false, std::nullopt));
  EXPECT_EQ(SlotSource(*sound, 0).plays, 0);
}

TEST_F(SoundSystemTest, WithoutALibraryNothingCallsOpenAl) {
  // With a null library and a null reader, every call must fail or do nothing without touching the
  // fake.
  ZySoundSystem sound(nullptr, u"Sounds\\", nullptr, clock);
  EXPECT_FALSE(sound.Ready());
  EXPECT_FALSE(sound.Load(u"beep.wav", 1.0f));
  EXPECT_FALSE(sound.Play(u"beep.wav", false, std::nullopt));
  sound.UpdateListener(kIdentityMatrix4, 0);
  EXPECT_EQ(FakeAl().calls, 0);
}

TEST_F(SoundSystemTest, NoDeviceLeavesTheBindingNotReady) {
  // The fake refuses to open a device, so a library is present but the system never becomes ready.
  FakeAl().openDevice = false;
  auto sound = Make();
  EXPECT_FALSE(sound->Ready());
  EXPECT_FALSE(sound->Load(u"beep.wav", 1.0f));
}

}  // namespace
}  // namespace zy
