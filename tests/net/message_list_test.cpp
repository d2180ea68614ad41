// Outgoing message lists and the duplicate filter: the 31-message limit,
// sequence numbering and its wrap, and the filter's 10 s window.
#include <gtest/gtest.h>

#include "net/duplicate_filter.hpp"
#include "net/message_list.hpp"
#include "net/wire_fixture.hpp"

namespace zy {
namespace {

// Builds a type-103 message with the given sequence byte: a header followed by 4 zero bytes.
std::vector<uint8_t> Message(uint8_t sequence = 0) {
  return testing::WireFixture().Header(1, 103, sequence).Zeros(4).bytes;
}

TEST(MessageList, ThirtyFirstIsAcceptedThirtySecondRefused) {
  FakeClock clock;
  ZyMessageList list(clock);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(list.Queue(Message(), true));
  // The 31st message still fits.
  EXPECT_TRUE(list.Queue(Message(), true));
  // The 32nd message is refused whether it is reliable or not, and the count stays at 31.
  EXPECT_FALSE(list.Queue(Message(), true));
  EXPECT_FALSE(list.Queue(Message(), false));
  EXPECT_EQ(list.Count(), 31u);
}

TEST(MessageList, ReliableMessagesAreNumberedIntoByteSixAndWrapAfter250) {
  FakeClock clock;
  ZyMessageList list(clock);
  std::vector<uint8_t> seen;
  for (int i = 0; i < 252; ++i) {
    ASSERT_TRUE(list.Queue(Message(), true));
    seen.push_back(list.Messages().back().bytes[6]);
    EXPECT_EQ(list.Messages().back().sequence, seen.back());
    // Each message is removed after it is read, so the list never reaches its limit while 252
    // numbers are drawn.
    list.Messages().pop_front();
  }
  // Numbering starts at 1, runs to 250 and then wraps to 1, so reliable messages never carry 0.
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[249], 250);
  EXPECT_EQ(seen[250], 1);
  EXPECT_EQ(seen[251], 2);
}

TEST(MessageList, UnreliableMessagesKeepTheirByteSix) {
  FakeClock clock;
  ZyMessageList list(clock);
  ASSERT_TRUE(list.Queue(Message(0), false));
  ASSERT_TRUE(list.Queue(Message(9), false));
  EXPECT_EQ(list.Messages()[0].sequence, 0);
  EXPECT_EQ(list.Messages()[1].sequence, 9);
  // Unreliable messages do not draw from the counter, so the next number is still 1.
  EXPECT_EQ(list.NextSequence(), 1);
}

TEST(MessageList, AcknowledgementRemovesFirstMatchAndEmptyRestartsNumbering) {
  FakeClock clock;
  ZyMessageList list(clock);
  for (int i = 0; i < 3; ++i) list.Queue(Message(), true);
  // Removes the middle message, sequence 2. The second call finds nothing and returns false.
  EXPECT_TRUE(list.RemoveSequence(2));
  EXPECT_FALSE(list.RemoveSequence(2));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Messages()[1].sequence, 3);
  list.Empty();
  EXPECT_EQ(list.Count(), 0u);
  list.Queue(Message(), true);
  // Empty() resets the counter, so the next reliable message is numbered 1 again.
  EXPECT_EQ(list.Messages()[0].sequence, 1);
}

TEST(MessageList, MessageShorterThanAHeaderIsRefused) {
  ZyMessageList list;
  // Seven bytes is one short of the 8-byte header.
  EXPECT_FALSE(list.Queue(std::vector<uint8_t>(7, 0), true));
}

// A sequence of 0 marks a message as unreliable.
MessageHeader Reliable(uint8_t sequence) { return {1, 103, sequence}; }

TEST(DuplicateFilter, RepeatWithinTenSecondsIsADuplicateLaterIsNew) {
  FakeClock clock(5000);
  ZyDuplicateFilter filter(clock);
  EXPECT_TRUE(filter.IsNew(Reliable(4)));
  clock.Advance(10000);
  // The clock starts at 5000. Exactly 10000 ms after the first sighting, the message is still a
  // duplicate.
  EXPECT_FALSE(filter.IsNew(Reliable(4)));
  clock.Advance(1);
  // One millisecond past the window it counts as new again and is recorded afresh, so the next
  // call reports a duplicate.
  EXPECT_TRUE(filter.IsNew(Reliable(4)));
  EXPECT_FALSE(filter.IsNew(Reliable(4)));
}

TEST(DuplicateFilter, UnreliableMessagesAreAlwaysNewAndNotRecorded) {
  ZyDuplicateFilter filter;
  EXPECT_TRUE(filter.IsNew(Reliable(0)));
  EXPECT_TRUE(filter.IsNew(Reliable(0)));
  // Sequence 0 is never stored in the filter.
  EXPECT_EQ(filter.Count(), 0u);
}

// More than 20 reliable messages in a burst: every one of them is still
// known when the peer re-sends them all.
TEST(DuplicateFilter, BurstOfFortyIsRememberedWhole) {
  FakeClock clock;
  ZyDuplicateFilter filter(clock);
  for (uint8_t s = 1; s <= 40; ++s) ASSERT_TRUE(filter.IsNew(Reliable(s)));
  clock.Advance(500);
  // 500 ms later, all 40 are still known, so the filter is not limited to the last 20.
  for (uint8_t s = 1; s <= 40; ++s) EXPECT_FALSE(filter.IsNew(Reliable(s))) << int(s);
}

TEST(DuplicateFilter, ClearForgetsTheOldSession) {
  ZyDuplicateFilter filter;
  filter.IsNew(Reliable(1));
  filter.Clear();
  EXPECT_TRUE(filter.IsNew(Reliable(1)));
}

TEST(DuplicateFilter, ExpiredEntriesAreDropped) {
  FakeClock clock;
  ZyDuplicateFilter filter(clock);
  for (uint8_t s = 1; s <= 100; ++s) filter.IsNew(Reliable(s));
  clock.Advance(20000);
  filter.IsNew(Reliable(200));
  // After 20 s all 100 entries are expired. Recording sequence 200 prunes them, so only that entry
  // remains.
  EXPECT_EQ(filter.Count(), 1u);
}

}  // namespace
}  // namespace zy
