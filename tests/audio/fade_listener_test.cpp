#include <gtest/gtest.h>

#include <cmath>

#include "audio/listener.hpp"
#include "audio/sound_fade.hpp"

namespace zy {
namespace {

TEST(SoundFadeTest, HalfwayIsHalfTheGainAndHalfwayToRolloffOne) {
  const SoundFade fade{0, 0.8f, 0.2f, 1000, 5000};
  const FadeLevel start = FadeLevelAt(fade, 5000);
  EXPECT_FLOAT_EQ(start.gain, 0.8f);
  const FadeLevel half = FadeLevelAt(fade, 5500);
  EXPECT_FALSE(half.done);
  EXPECT_FLOAT_EQ(half.gain, 0.4f);
  EXPECT_FLOAT_EQ(half.rolloff, 0.6f);
  EXPECT_TRUE(FadeLevelAt(fade, 6000).done);
  // Across the clock's wrap.
  const SoundFade wrapped{0, 1.0f, 0.0f, 100, 0xFFFFFFCEu};
  EXPECT_FLOAT_EQ(FadeLevelAt(wrapped, 0).gain, 0.5f);
}

struct ListenerCase {
  const char* what;
  Matrix4 camera;
  std::array<float, 6> expected;
};

TEST(ListenerTest, OrientationFollowsTheTurnedCamera) {
  // Turned 90 degrees about y (row vectors): x -> -z, z -> x.
  const Matrix4 yaw = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1};
  // Pitched up 90 degrees about x: -z looks up, y points to +z.
  const Matrix4 pitch = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  const ListenerCase cases[] = {
      {"identity", kIdentityMatrix4, {0, 0, -1, 0, 1, 0}},
      {"yawed", yaw, {-1, 0, 0, 0, 1, 0}},
      {"pitched", pitch, {0, 1, 0, 0, 0, 1}},
  };
  for (const ListenerCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<float, 6> got = ListenerOrientation(c.camera);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-6) << i;
  }
}

}  // namespace
}  // namespace zy
