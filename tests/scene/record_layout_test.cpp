// Each scene record read from hand-built bytes lands in the right fields,
// and the engine writes the very same bytes back.
#include <gtest/gtest.h>

#include "scene/records/animation_channel.hpp"
#include "scene/records/box.hpp"
#include "scene/records/frame.hpp"
#include "scene/records/light.hpp"
#include "scene/records/material.hpp"
#include "scene/records/node.hpp"
#include "scene/records/particle_key.hpp"
#include "scene/records/visual.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::ReadRecord;
using testing::RecordBytes;
using testing::WrittenBytes;

// EXPECT_FLOAT_EQ allows a few ULPs, and the streamed index names the channel that differs.
void ExpectRgba(const Rgba& actual, const Rgba& expected) {
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "component " << i;
}

// Each expectation takes a different axis, so reading the six floats as min xyz then max xyz would
// fail at box.max.x (2 instead of 4).
TEST(RecordLayout, BoxInterleavesMinAndMax) {
  const RecordBytes bytes = testing::BoxRecord({1, 2, 3}, {4, 5, 6});
  ZyBox box;
  ASSERT_TRUE(ReadRecord(box, bytes));
  EXPECT_EQ(box.min.x, 1.0f);
  EXPECT_EQ(box.max.x, 4.0f);
  EXPECT_EQ(box.min.z, 3.0f);
  EXPECT_EQ(box.max.y, 5.0f);
  EXPECT_EQ(WrittenBytes(box), bytes.Str());
}

// matrix[15] = 0.5 + 15 = 15.5 shows that all sixteen floats were read in file order.
TEST(RecordLayout, FrameHasBaseNameBeforeName) {
  const RecordBytes bytes = testing::FrameRecord(u"Hip", u"Knee", testing::CountingMatrix(0.5f));
  ZyFrame frame;
  ASSERT_TRUE(ReadRecord(frame, bytes));
  EXPECT_EQ(frame.baseName, u"Hip");
  EXPECT_EQ(frame.name, u"Knee");
  EXPECT_EQ(frame.matrix[0], 0.5f);
  EXPECT_EQ(frame.matrix[15], 15.5f);
  EXPECT_EQ(WrittenBytes(frame), bytes.Str());
}

// The fixture's sixteen colour values are all distinct, so a colour-major read would put 0.5 in
// ambient[1] and fail.
TEST(RecordLayout, MaterialColorIsComponentMajor) {
  const RecordBytes bytes = testing::ColorRecord();
  ZyMaterialColor color;
  ASSERT_TRUE(ReadRecord(color, bytes));
  const testing::ColorFixture expected;
  ExpectRgba(color.ambient, expected.ambient);
  ExpectRgba(color.diffuse, expected.diffuse);
  ExpectRgba(color.specular, expected.specular);
  ExpectRgba(color.emission, expected.emission);
  EXPECT_EQ(color.shininess, 7.5f);
  EXPECT_EQ(color.blendMode, 2);
  EXPECT_EQ(color.alphaReference, 1.0f);  // not in the record
  EXPECT_EQ(WrittenBytes(color), bytes.Str());
}

// Slot 15 comes from SixteenSlots padding and must keep coordSet -1. After a read the effective
// colour equals the colour read, and nothing counts as changed.
TEST(RecordLayout, MaterialReadsOptionsSlotsAndUpdatesTheEffectiveColor) {
  const RecordBytes bytes = testing::DefaultMaterialRecord();
  ZyMaterial material;
  ASSERT_TRUE(ReadRecord(material, bytes));
  EXPECT_EQ(material.compressTextures, 0);
  EXPECT_EQ(material.optionByte2, 5);
  EXPECT_EQ(material.fadeStart, 10.0f);
  EXPECT_EQ(material.fadeEnd, 20.0f);
  EXPECT_EQ(material.slots[0].textureName, u"Wood");
  EXPECT_EQ(material.slots[0].envMode, 7681);
  EXPECT_EQ(material.slots[0].coordSet, 0);
  EXPECT_EQ(material.slots[1].textureName, u"Detail");
  EXPECT_EQ(material.slots[1].coordSet, 1);
  EXPECT_EQ(material.slots[15].coordSet, -1);
  ExpectRgba(material.EffectiveColor().diffuse, testing::ColorFixture().diffuse);
  EXPECT_FALSE(material.Changed());
  EXPECT_EQ(WrittenBytes(material), bytes.Str());
}

// spotDirection[2] comes from the first group of four floats and position from the second, which
// pins their order.
TEST(RecordLayout, LightVersion3CarriesAMaterial) {
  const RecordBytes bytes = testing::LightRecordV3(testing::DefaultMaterialRecord());
  ZyLight light;
  ASSERT_TRUE(ReadRecord(light, bytes));
  EXPECT_EQ(light.spotDirection[2], -1.0f);
  EXPECT_EQ(light.position[0], 1.0f);
  EXPECT_EQ(light.position[3], 1.0f);
  EXPECT_EQ(light.range, 50.0f);
  EXPECT_EQ(light.spotCutoff, 30.0f);
  EXPECT_EQ(light.material.slots[0].textureName, u"Wood");
  EXPECT_EQ(light.enabled, 0);
  EXPECT_EQ(light.kind, 2);
  EXPECT_EQ(WrittenBytes(light), bytes.Str());
}

// The fixture's track indexes 1 and 9 must map to kRotateY and kOpacity. timeMs is compared with
// unsigned literals.
TEST(RecordLayout, ChannelCountsPrecedeTheNameAndKeysFollowIt) {
  const RecordBytes bytes = testing::WalkChannelRecord();
  ZyAnimationChannel channel;
  ASSERT_TRUE(ReadRecord(channel, bytes));
  EXPECT_EQ(channel.id, 7);
  EXPECT_EQ(channel.name, u"Walk");
  const auto& turn = channel.Track(AnimationTrack::kRotateY);
  ASSERT_EQ(turn.size(), 2u);
  EXPECT_EQ(turn[1].value, 90.0f);
  EXPECT_EQ(turn[1].timeMs, 1000u);
  ASSERT_EQ(channel.Track(AnimationTrack::kOpacity).size(), 1u);
  EXPECT_EQ(channel.Track(AnimationTrack::kOpacity)[0].timeMs, 250u);
  EXPECT_TRUE(channel.Track(AnimationTrack::kRotateX).empty());
  EXPECT_EQ(WrittenBytes(channel), bytes.Str());
}

TEST(RecordLayout, ParticleKeyIsTimeThenTwelveValues) {
  const RecordBytes bytes = testing::ParticleKeyRecord();
  ZyParticleKey key;
  ASSERT_TRUE(ReadRecord(key, bytes));
  EXPECT_EQ(key.timeMs, 250);
  EXPECT_EQ(key.values[0], 1.0f);
  EXPECT_EQ(key.values[11], 12.0f);
  EXPECT_EQ(WrittenBytes(key), bytes.Str());
}

// The frame matrix is CountingMatrix(1.0f) from NodeRecord and the bind matrix is
// CountingMatrix(3.0f), so BindMatrix()[15] = 3 + 15 = 18 tells the two apart.
TEST(RecordLayout, NodeWithoutMeshCarriesFrameScaleChannelsAndBind) {
  const RecordBytes bytes = testing::NodeRecord(u"", u"Leg", {testing::WalkChannelRecord()},
                                                testing::CountingMatrix(3.0f));
  ZyNode node;
  ASSERT_TRUE(ReadRecord(node, bytes));
  EXPECT_EQ(node.Frame().name, u"Leg");
  EXPECT_EQ(node.Frame().matrix[0], 1.0f);
  EXPECT_EQ(node.scaleFactor, 2.0f);
  EXPECT_EQ(node.Mesh(), nullptr);
  ASSERT_EQ(node.Channels().size(), 1u);
  EXPECT_NE(node.FindChannel(u"Walk"), nullptr);
  EXPECT_EQ(node.BindMatrix()[15], 18.0f);
  EXPECT_EQ(WrittenBytes(node), bytes.Str());
}

// Two nodes in order; NodeAt(1) is the second node read, "Mast".
TEST(RecordLayout, VisualCarriesUidNameBoundsAndNodes) {
  const RecordBytes bytes = testing::VisualRecord(
      12, u"Ship", {testing::NodeRecord(u"", u"Hull"), testing::NodeRecord(u"Hull", u"Mast")});
  ZyVisual visual;
  ASSERT_TRUE(ReadRecord(visual, bytes));
  EXPECT_EQ(visual.Uid(), 12u);
  EXPECT_EQ(visual.Name(), u"Ship");
  EXPECT_EQ(visual.bounds.min.y, -2.0f);
  EXPECT_EQ(visual.bounds.max.z, 3.0f);
  ASSERT_EQ(visual.NodeCount(), 2u);
  EXPECT_EQ(visual.NodeAt(1)->Frame().name, u"Mast");
  EXPECT_EQ(WrittenBytes(visual), bytes.Str());
}

}  // namespace
}  // namespace zy
