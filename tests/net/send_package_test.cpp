// Datagram assembly: what fits, what waits, what is dropped, and the uid
// written at packing time.
#include <gtest/gtest.h>

#include "net/message_list.hpp"
#include "net/send_package.hpp"
#include "net/wire_fixture.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

// An 8-byte header with sequence 0, padded with fill up to size. The last byte, bytes[size - 1],
// shows which message landed where in the buffer.
std::vector<uint8_t> MessageOfSize(size_t size, uint8_t fill) {
  auto bytes = testing::WireFixture().Header(0, 103, 0).bytes;
  bytes.resize(size, fill);
  return bytes;
}

// Packs messages into a 2048-byte buffer. The IP address given to AssemblePackage appears in its
// error log lines.
class Assembly : public ::testing::Test {
 protected:
  // With no uid given, the uid bytes already in each message are left as queued.
  size_t Assemble(std::optional<uint32_t> uid = std::nullopt) {
    return AssemblePackage(reliable, unreliable, buffer, uid, u"10.1.2.3");
  }
  FakeClock clock;
  ZyMessageList reliable{clock};
  ZyMessageList unreliable{clock};
  std::vector<uint8_t> buffer = std::vector<uint8_t>(2048);
  testing::CapturedLog log;
};

TEST_F(Assembly, ThreeThousandByteReliablesGoTwoPerDatagramUntilAcknowledged) {
  for (uint8_t i = 0; i < 3; ++i) reliable.Queue(MessageOfSize(1000, 0xA0 + i), true);
  for (int round = 0; round < 2; ++round) {
    // Two 1000-byte messages fit in 2048 bytes and the third does not. Reliable messages stay
    // queued until acknowledged, so both rounds send the same pair.
    ASSERT_EQ(Assemble(), 2000u);
    EXPECT_EQ(buffer[999], 0xA0);
    EXPECT_EQ(buffer[1999], 0xA1);
    // Byte 1006 is byte 6 of the second message, which sits at offset 1000.
    EXPECT_EQ(buffer[1006], 2);  // the second message's sequence number
  }
  reliable.RemoveSequence(1);
  // Acknowledging sequence 1 moves the remaining two up.
  ASSERT_EQ(Assemble(), 2000u);
  EXPECT_EQ(buffer[999], 0xA1);
  EXPECT_EQ(buffer[1999], 0xA2);
}

TEST_F(Assembly, UnreliableThatDoesNotFitIsLostNotDeferred) {
  reliable.Queue(MessageOfSize(1500, 1), true);
  unreliable.Queue(MessageOfSize(100, 2), false);
  unreliable.Queue(MessageOfSize(600, 3), false);
  unreliable.Queue(MessageOfSize(8, 4), false);
  // 1500 + 100 = 1600. Adding 600 would make 2200, which is over 2048. The 8-byte message would
  // still fit, but it is not packed either.
  EXPECT_EQ(Assemble(), 1600u);
  // All unreliable messages are discarded after one assembly, sent or not.
  EXPECT_EQ(unreliable.Count(), 0u);
  EXPECT_EQ(Assemble(), 1500u);
}

TEST_F(Assembly, OversizedMessagesAreRemovedAndLogged) {
  reliable.Queue(MessageOfSize(2049, 1), true);
  unreliable.Queue(MessageOfSize(4000, 2), false);
  reliable.Queue(MessageOfSize(2048, 3), true);
  // The 2049-byte and 4000-byte messages can never fit the buffer and are removed. The 2048-byte
  // message fills it exactly.
  EXPECT_EQ(Assemble(), 2048u);
  // The remaining reliable message is the 2048-byte one, kept until it is acknowledged.
  EXPECT_EQ(reliable.Count(), 1u);
  EXPECT_TRUE(log.Contains(u"**Error 762, SendPackage ip 10.1.2.3 to large individual packet size, "
                           u"removing offending packet:2049"));
  EXPECT_TRUE(log.Contains(u"**Error 763, SendPackage ip 10.1.2.3 to large individual packet size, "
                           u"removing offending packet:4000"));
}

TEST_F(Assembly, NothingQueuedAssemblesNothing) { EXPECT_EQ(Assemble(), 0u); }

// A message queued before the login reply is sent with the uid known at
// packing time.
TEST_F(Assembly, UidIsWrittenIntoEveryMessageWhenPacked) {
  // A 12-byte reliable message followed by an 8-byte unreliable one gives 20 bytes in all.
  reliable.Queue(MessageOfSize(12, 0), true);
  unreliable.Queue(MessageOfSize(8, 0), false);
  ASSERT_EQ(Assemble(0x0A0B0C0D), 20u);
  const std::vector<uint8_t> uid = {0x0D, 0x0C, 0x0B, 0x0A};
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 4), uid);
  // The uid is written little-endian into the first four bytes of each message: at offset 0 and at
  // offset 12.
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 12, buffer.begin() + 16), uid);
}

TEST_F(Assembly, WithoutStampTheQueuedUidStays) {
  auto message = MessageOfSize(8, 0);
  message[0] = 0x55;
  unreliable.Queue(message, false);
  ASSERT_EQ(Assemble(), 8u);
  // The queued uid byte 0x55 survives when no uid is given.
  EXPECT_EQ(buffer[0], 0x55);
}

}  // namespace
}  // namespace zy
