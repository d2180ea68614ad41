/*
 * Table-driven checks of ChooseSoundSlot and RolloffForMaxDistance. ChooseSoundSlot picks the slot
 * for a sound request from among the first usable slots, or returns -1. Each slot case gives the
 * slots, the usable count and the request, and expects a slot index plus whether the sound is only
 * moved. In these cases the request's second field acts as a range: 10 rejects a position at x =
 * 20 and accepts x = 5, while 0 accepts x = 5000.
 */
#include "audio/sound_slot.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zy {
namespace {

// Only the addresses of these variables matter: they give two distinct owner identities.
int g_slotOwnerA = 0;
int g_slotOwnerB = 0;

// Builds a slot that has been playing the named sound since start, looping or not, for owner.
SoundSlot Busy(const char16_t* name, uint32_t start, bool loop, const void* owner = nullptr) {
  SoundSlot s;
  s.soundName = name;
  s.startMs = start;
  s.looping = loop;
  s.playing = true;
  s.owner = owner;
  return s;
}

struct SlotCase {
  const char* what;
  std::vector<SoundSlot> slots;
  int usable;
  SlotRequest request;
  int slot;
  bool moveOnly;
};

TEST(SoundSlotTest, ChoosesAsTheTableSays) {
  const void* a = &g_slotOwnerA;
  const void* b = &g_slotOwnerB;
  // In "oldest non-looping stolen", the looping slot 1 is skipped and start 20 is older than 50,
  // giving slot 2. In the wrap case, a start just below 2^32 counts as older than 5, so ages are
  // compared across the clock's wraparound.
  const std::vector<SlotCase> cases = {
      {"first free slot",
       {Busy(u"x", 1, false), SoundSlot{}, SoundSlot{}},
       3,
       {u"s", 0, false, {}, nullptr, {}},
       1,
       false},
      {"owner's slot reused for another sound",
       {SoundSlot{}, Busy(u"x", 1, true, a)},
       2,
       {u"s", 0, true, {}, a, {}},
       1,
       false},
      {"owner's slot reused for a one-shot",
       {SoundSlot{}, Busy(u"s", 1, true, a)},
       2,
       {u"s", 0, false, {}, a, {}},
       1,
       false},
      {"same looping sound only moves",
       {SoundSlot{}, Busy(u"s", 1, true, a)},
       2,
       {u"s", 0, true, Point3{1, 2, 3}, a, {}},
       1,
       true},
      {"another owner gets a free slot",
       {SoundSlot{}, Busy(u"s", 1, true, a)},
       2,
       {u"s", 0, true, {}, b, {}},
       0,
       false},
      {"oldest non-looping stolen",
       {Busy(u"x", 50, false), Busy(u"y", 10, true), Busy(u"z", 20, false)},
       3,
       {u"s", 0, false, {}, nullptr, {}},
       2,
       false},
      {"oldest across the clock's wrap",
       {Busy(u"x", 5, false), Busy(u"z", 0xFFFFFFF0u, false)},
       2,
       {u"s", 0, false, {}, nullptr, {}},
       1,
       false},
      {"all looping: dropped",
       {Busy(u"x", 1, true), Busy(u"y", 2, true)},
       2,
       {u"s", 0, false, {}, nullptr, {}},
       -1,
       false},
      {"beyond range: not started",
       {SoundSlot{}},
       1,
       {u"s", 10, false, Point3{20, 0, 0}, nullptr, {}},
       -1,
       false},
      {"inside range", {SoundSlot{}}, 1, {u"s", 10, false, Point3{5, 0, 0}, nullptr, {}}, 0, false},
      {"unlimited range",
       {SoundSlot{}},
       1,
       {u"s", 0, false, Point3{5000, 0, 0}, nullptr, {}},
       0,
       false},
      {"free slot past the usable count ignored",
       {Busy(u"x", 1, true), SoundSlot{}},
       1,
       {u"s", 0, false, {}, nullptr, {}},
       -1,
       false},
      {"zero sources", {SoundSlot{}}, 0, {u"s", 0, false, {}, nullptr, {}}, -1, false},
      {"usable count past the slots",
       {SoundSlot{}},
       99,
       {u"s", 0, false, {}, nullptr, {}},
       0,
       false},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SlotChoice choice = ChooseSoundSlot(c.slots, c.usable, c.request);
    EXPECT_EQ(choice.slot, c.slot);
    EXPECT_EQ(choice.moveOnly, c.moveOnly);
  }
}

TEST(SoundSlotTest, RolloffGivesOnePercentAtTheMaximum) {
  struct Case {
    std::optional<float> max;
    float rolloff;
  };
  // For M = 1000 the rolloff r is about 99/999, so 1 + r * 999 is about 100 and the gain at M is
  // about 0.01. A maximum of 1 or less, a negative one or none at all gives 0.
  const Case cases[] = {
      {1000.0f, static_cast<float>(99.00000223517424 / 999.0)},
      {1.0f, 0.0f},
      {0.5f, 0.0f},
      {std::nullopt, 0.0f},
      {-3.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(RolloffForMaxDistance(c.max), c.rolloff);
  }
  // Inverse distance: gain = ref / (ref + rolloff * (d - ref)) = 0.01 at M.
  const float r = RolloffForMaxDistance(1000.0f);
  EXPECT_NEAR(1.0 / (1.0 + r * 999.0), 0.01, 1e-6);
}

}  // namespace
}  // namespace zy
