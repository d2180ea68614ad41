// Damaged records: every cut of every record fails cleanly, the read stops
// at the first field that does not fit, counts larger than the data cost
// nothing, and material slots past the sixteenth are skipped so the fields
// after the material still line up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "scene/records/animation_channel.hpp"
#include "scene/records/box.hpp"
#include "scene/records/frame.hpp"
#include "scene/records/light.hpp"
#include "scene/records/material.hpp"
#include "scene/records/node.hpp"
#include "scene/records/particle_key.hpp"
#include "scene/records/visual.hpp"
#include "scene/records/visual_db.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::ReadRecord;
using testing::RecordBytes;

// make builds a fresh record for each attempt, so fields left over from one cut cannot help the
// next.
struct RecordCase {
  std::string label;
  std::function<std::unique_ptr<ZyFileIO>()> make;
  RecordBytes bytes;
};

template <typename T>
std::function<std::unique_ptr<ZyFileIO>()> Make() {
  return [] { return std::make_unique<T>(); };
}

// gtest prints the label instead of the whole structure, including its bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.label; }

class EveryCut : public ::testing::TestWithParam<RecordCase> {};

// Every prefix shorter than the record must fail; the 24-byte box gives 24 failing reads, lengths
// 0 to 23. Only the full bytes may succeed.
TEST_P(EveryCut, FailsUntilTheWholeRecordIsThere) {
  const RecordCase& c = GetParam();
  for (size_t length = 0; length < c.bytes.Size(); ++length) {
    auto record = c.make();
    EXPECT_FALSE(ReadRecord(*record, c.bytes, length)) << "cut at " << length;
  }
  auto record = c.make();
  EXPECT_TRUE(ReadRecord(*record, c.bytes));
}

// The lambda names each instance after its label, so a failure shows which record broke.
INSTANTIATE_TEST_SUITE_P(
    Table, EveryCut,
    ::testing::Values(
        RecordCase{"box", Make<ZyBox>(), testing::BoxRecord({1, 2, 3}, {4, 5, 6})},
        RecordCase{"frame", Make<ZyFrame>(),
                   testing::FrameRecord(u"A", u"B", testing::CountingMatrix(0))},
        RecordCase{"color", Make<ZyMaterialColor>(), testing::ColorRecord()},
        RecordCase{"material", Make<ZyMaterial>(), testing::DefaultMaterialRecord()},
        RecordCase{"light", Make<ZyLight>(),
                   testing::LightRecordV3(testing::DefaultMaterialRecord())},
        RecordCase{"light_v2", Make<ZyLight>(), testing::LightRecordOld(2)},
        RecordCase{"channel", Make<ZyAnimationChannel>(), testing::WalkChannelRecord()},
        RecordCase{"particle_key", Make<ZyParticleKey>(), testing::ParticleKeyRecord()},
        RecordCase{"node", Make<ZyNode>(),
                   testing::NodeRecord(u"", u"Leg", {testing::WalkChannelRecord()})},
        RecordCase{"visual", Make<ZyVisual>(),
                   testing::VisualRecord(1, u"V",
                                         {testing::NodeRecord(u"", u"N"),
                                          testing::NodeRecord(u"N", u"M")})}),
    [](const auto& info) { return info.param.label; });

// The slot count does not fit, one byte remains: the option byte after the
// count must not take it.
TEST(ShortRead, StopsAtTheFirstFieldThatDoesNotFit) {
  // After the colour and the byte 0, a single byte 9 stands where the four-byte slot count
  // belongs. optionByte2 stays 0, so that byte was not taken by a later field.
  RecordBytes bytes;
  bytes.I32(1).Append(testing::ColorRecord()).U8(0).U8(9);
  ZyMaterial material;
  EXPECT_FALSE(ReadRecord(material, bytes));
  EXPECT_EQ(material.compressTextures, 0);
  EXPECT_EQ(material.optionByte2, 0);
}

TEST(ShortRead, FieldsAfterTheCutKeepTheirValues) {
  // The record is 4 + 4 + 6 + 64 = 78 bytes. Cutting 40 leaves 38, which is 14 bytes of header and
  // 24 of matrix, so six floats are read and matrix[5] = 5 + 5 = 10.
  const RecordBytes bytes = testing::FrameRecord(u"", u"F", testing::CountingMatrix(5));
  ZyFrame frame;
  EXPECT_FALSE(ReadRecord(frame, bytes, bytes.Size() - 4 * 10));  // six of sixteen floats
  EXPECT_EQ(frame.matrix[5], 10.0f);
  EXPECT_EQ(frame.matrix[6], 0.0f);
  EXPECT_EQ(frame.matrix[15], 1.0f);
}

TEST(ShortRead, KeyCountsLargerThanTheDataKeepTheKeysThatAreThere) {
  // Track 0 claims 0x7FFFFFFF keys but only two follow. The read fails yet keeps the name and both
  // keys.
  RecordBytes bytes;
  bytes.I32(1).I32(3).I32(0x7FFFFFFF);
  for (int i = 1; i < 10; ++i) bytes.I32(0);
  bytes.Text(u"Run").F32(1.0f).I32(0).F32(2.0f).I32(100);
  ZyAnimationChannel channel;
  EXPECT_FALSE(ReadRecord(channel, bytes));
  EXPECT_EQ(channel.name, u"Run");
  EXPECT_EQ(channel.Track(AnimationTrack::kRotateX).size(), 2u);
}

TEST(ShortRead, NegativeCountsReadAsEmpty) {
  // A count of -5 reads as an empty track, and the record still succeeds.
  RecordBytes bytes;
  bytes.I32(1).I32(3).I32(-5);
  for (int i = 1; i < 10; ++i) bytes.I32(0);
  bytes.Text(u"Idle");
  ZyAnimationChannel channel;
  EXPECT_TRUE(ReadRecord(channel, bytes));
  EXPECT_EQ(channel.name, u"Idle");
  EXPECT_TRUE(channel.Track(AnimationTrack::kRotateX).empty());
}

TEST(ShortRead, HugeNodeAndVisualCountsStopAtTheEndOfTheData) {
  // The node count and the visual-list count are both 0x7FFFFFFF with one entry present. Each read
  // fails after keeping exactly the one entry.
  RecordBytes visual;
  visual.I32(1).I32(1).Text(u"V").Append(testing::BoxRecord({0, 0, 0}, {1, 1, 1}));
  visual.I32(0x7FFFFFFF).Append(testing::NodeRecord(u"", u"Only"));
  ZyVisual read;
  EXPECT_FALSE(ReadRecord(read, visual));
  EXPECT_EQ(read.NodeCount(), 1u);

  RecordBytes list;
  list.I32(1).I32(0x7FFFFFFF).Append(testing::VisualRecord(1, u"A", {}));
  ZyVisualDB db;
  ZyFileIO file;
  file.OpenMemory(list.Buffer());
  EXPECT_FALSE(db.ReadVisualList(file, 0));
  EXPECT_EQ(db.Count(), 1u);
}

// 20 slots: the first 16 are kept, the other 4 are skipped, and the light's
// enabled flag and kind after the material are read from their own bytes.
TEST(ShortRead, MaterialSlotsPastSixteenAreSkipped) {
  // Names run Ta, Tb, ... Tt, so slot 15 is 'a' + 15 = "Tp". Slots Tq to Tt must be consumed
  // without being stored.
  std::vector<testing::SlotFixture> slots(20, {8448, -1, u""});
  for (size_t i = 0; i < slots.size(); ++i)
    slots[i].name = u"T" + std::u16string(1, static_cast<char16_t>(u'a' + i));
  ZyLight light;
  ASSERT_TRUE(ReadRecord(light, testing::LightRecordV3(testing::MaterialRecord(slots))));
  EXPECT_EQ(light.material.slots[15].textureName, u"Tp");
  EXPECT_EQ(light.enabled, 0);
  EXPECT_EQ(light.kind, 2);
}

}  // namespace
}  // namespace zy
