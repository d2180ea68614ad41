/*
 * Drives ZyOggStreamer step by step on the fake OpenAL library and a FakeClock, then reads the
 * music source's gain and the first stream buffer's sample rate from the fake state. The songs are
 * encoded at different rates, so the rate shows which one is queued. The expected gains trace one
 * timing: a fade in over 2000 ms, a fade out over 2000 ms after a request, 500 ms of silence, then
 * the switch and a new fade in. The last test runs the real worker thread on the system clock.
 */
#include "audio/ogg_streamer.hpp"

#include <gtest/gtest.h>

#include "audio/fake_openal.hpp"
#include "audio/ogg_writer.hpp"

namespace zy {
namespace {

using Step = ZyOggStreamer::StepResult;

// The streamer on the fake library, stepped by hand on a fake clock.
class OggStreamerTest : public ::testing::Test {
 protected:
  // Runs before SetUp, so the binding is built over a fresh fake whose names start at 1.
  OggStreamerTest() { test::FakeAl() = test::FakeAlState{}; }
  void SetUp() override {
    binding = std::make_unique<ZyOpenAlBinding>(test::MakeFakeAlLibrary());
    streamer = std::make_unique<ZyOggStreamer>(*binding, lock, clock);
  }
  void TearDown() override { streamer.reset(); }
  // Each call moves the clock, then runs exactly one Step, the way one tick of the worker would.
  Step At(uint32_t ms) {
    clock.Set(ms);
    return streamer->Step();
  }
  float Gain() { return test::FakeAl().sources[binding->MusicSource()].gain; }
  // 22050, 11025 or 16000 here tells which song's data is in the stream buffers.
  ALsizei FirstBufferRate() { return test::FakeAl().buffers[binding->StreamBuffers()[0]].rate; }

  // Long enough for five 16 KiB buffers.
  std::vector<uint8_t> Song(long rate) { return test::ToneOgg(440, rate, 1.5, 1); }

  FakeClock clock{0};
  ZyCriticalSection lock;
  std::unique_ptr<ZyOpenAlBinding> binding;
  std::unique_ptr<ZyOggStreamer> streamer;
};

TEST_F(OggStreamerTest, FadesOutKeepsSilenceThenFadesIn) {
  streamer->Request(u"a.ogg", Song(22050), true);
  struct Point {
    uint32_t ms;
    float gain;
  };
  EXPECT_EQ(At(0), Step::kPlaying);  // the first stream starts at once
  // Gain rises linearly from 0 at 0 ms to 1 at 2000 ms, so it is 0.5 at 1000, then holds.
  for (const Point p : {Point{0, 0.0f}, Point{1000, 0.5f}, Point{2000, 1.0f}, Point{2500, 1.0f}}) {
    At(p.ms);
    EXPECT_FLOAT_EQ(Gain(), p.gain) << p.ms;
  }
  clock.Set(3000);
  streamer->Request(u"b.ogg", Song(11025), true);
  // With the request at 3000, gain falls to 0.5 at 4000 and to 0 at 5000, and stays silent until
  // 5500.
  for (const Point p : {Point{4000, 0.5f}, Point{5000, 0.0f}, Point{5400, 0.0f}}) {
    At(p.ms);
    EXPECT_FLOAT_EQ(Gain(), p.gain) << p.ms;
    EXPECT_EQ(FirstBufferRate(), 22050) << p.ms;  // the old stream until the switch
  }
  // At 5500 the new song goes in and fades up over the next 2000 ms.
  for (const Point p : {Point{5500, 0.0f}, Point{6500, 0.5f}, Point{7500, 1.0f}}) {
    At(p.ms);
    EXPECT_FLOAT_EQ(Gain(), p.gain) << p.ms;
  }
  EXPECT_EQ(FirstBufferRate(), 11025);
}

TEST_F(OggStreamerTest, ASecondQuickRequestKeepsTheFadeAndReplacesTheData) {
  streamer->Request(u"a.ogg", Song(22050), true);
  At(0);
  At(2500);
  clock.Set(3000);
  streamer->Request(u"b.ogg", Song(11025), true);
  clock.Set(3500);
  // This replaces b's data without restarting the fade begun at 3000, so the switch still comes at
  // 5500, bringing in c.
  streamer->Request(u"c.ogg", Song(16000), true);
  At(4000);
  EXPECT_FLOAT_EQ(Gain(), 0.5f);  // from the first request's time
  At(5499);
  EXPECT_EQ(FirstBufferRate(), 22050);
  At(5500);
  EXPECT_EQ(FirstBufferRate(), 16000);
}

TEST_F(OggStreamerTest, StopFadesOutThenIdles) {
  streamer->Request(u"a.ogg", Song(22050), true);
  At(0);
  At(2000);
  clock.Set(3000);
  // An empty name with looping off asks for silence; the fade out runs as for a switch and ends
  // idle.
  streamer->Request({}, {}, false);
  EXPECT_EQ(At(4000), Step::kPlaying);
  EXPECT_FLOAT_EQ(Gain(), 0.5f);
  EXPECT_EQ(At(5500), Step::kIdle);
  EXPECT_FALSE(streamer->Playing());
  EXPECT_GE(test::FakeAl().sources[binding->MusicSource()].stops, 1);
  EXPECT_EQ(At(9000), Step::kIdle);
}

TEST_F(OggStreamerTest, VolumeTakesEffectWithinATick) {
  streamer->Request(u"a.ogg", Song(22050), true);
  At(0);
  At(2000);
  streamer->SetTargetVolume(0.5f);
  At(2050);
  EXPECT_FLOAT_EQ(Gain(), 0.5f);
}

TEST_F(OggStreamerTest, ShortNonLoopingFileNeverStarts) {
  streamer->Request(u"short.ogg", test::ToneOgg(440, 8000, 0.1, 1), false);
  EXPECT_EQ(At(0), Step::kIdle);
  EXPECT_FALSE(streamer->Playing());
  EXPECT_EQ(test::FakeAl().sources[binding->MusicSource()].plays, 0);
}

TEST_F(OggStreamerTest, ShortLoopingFileStartsOverAndRefills) {
  streamer->Request(u"short.ogg", test::ToneOgg(440, 8000, 0.1, 1), true);
  EXPECT_EQ(At(0), Step::kPlaying);
  // Pretends three buffers were used up; the next step must unqueue them and refill from the start
  // of the short file to keep five queued.
  test::FakeAl().sources[binding->MusicSource()].processed = 3;
  EXPECT_EQ(At(50), Step::kPlaying);
  EXPECT_EQ(test::FakeAl().sources[binding->MusicSource()].queued.size(), 5u);
}

TEST_F(OggStreamerTest, GarbageDoesNotStart) {
  streamer->Request(u"bad.ogg", std::vector<uint8_t>(5000, 0x4F), true);
  EXPECT_EQ(At(0), Step::kIdle);
}

TEST(OggStreamerThreadTest, QuitWakesTheIdleWaitAndJoins) {
  test::FakeAl() = test::FakeAlState{};
  ZyOpenAlBinding binding(test::MakeFakeAlLibrary());
  ZyCriticalSection lock;
  SystemClock clock;
  ZyOggStreamer streamer(binding, lock, clock);
  ASSERT_TRUE(streamer.Start());
  streamer.Request(u"a.ogg", test::ToneOgg(440, 22050, 1.5, 1), true);
  // Quit comes from the test thread while the worker may be waiting; Join returning shows that the
  // wait ends.
  streamer.Quit();
  streamer.Join();  // returns: the waits end on quit
  EXPECT_FALSE(streamer.Running());
}

}  // namespace
}  // namespace zy
