// Channel keys, and sessions filed in the channels of the session table.
#include "server/session_table.hpp"

#include <gtest/gtest.h>

#include "server/channel_key.hpp"

namespace zy {
namespace {

// A channel text and the key ChannelKey must give for it.
struct KeyCase {
  std::u16string_view text;
  uint32_t key;
};

class ChannelKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ChannelKeyTable, NumberOrHash) { EXPECT_EQ(ChannelKey(GetParam().text), GetParam().key); }

// Decimal, "0x" hexadecimal and leading-zero octal texts are read as numbers, up to the uint32
// maximum. Any other text is folded as h = 2*h + c; for example, "abc" gives 2*(2*97+98)+99 = 683.
// "09" is not valid octal and "-1" is not unsigned, so both are hashed, and the empty text gives
// 0.
INSTANTIATE_TEST_SUITE_P(Table, ChannelKeyTable,
                         ::testing::Values(KeyCase{u"42", 42}, KeyCase{u"7", 7},
                                           KeyCase{u"abc", 683}, KeyCase{u"0x10", 16},
                                           KeyCase{u"010", 8}, KeyCase{u"4294967295", 4294967295u},
                                           // not numbers: hashed
                                           KeyCase{u"", 0}, KeyCase{u"09", (2 * '0' + '9')},
                                           KeyCase{u"12a", ((2 * (2 * '1' + '2')) + 'a')},
                                           KeyCase{u"-1", 2 * '-' + '1'}));

// Forty 'z' characters stay below 65536, so the hash is held to sixteen bits. 4294967296 is one
// past the uint32 maximum, so it is not read as a number.
TEST(ChannelKey, LongTextHashStaysSixteenBits) {
  EXPECT_LT(ChannelKey(std::u16string(40, u'z')), 65536u);
  EXPECT_FALSE(ParseUnsignedText(u"4294967296").has_value());
}

std::shared_ptr<ZySession> Session(uint32_t uid) {
  // A bare session with only its uid set, which is enough for filing in the table.
  auto session = std::make_shared<ZySession>(ProcessClock(), 64);
  session->uid = uid;
  return session;
}

// "ab" gives 2*97+98 = 292 and "b`" gives 2*98+96 = 292. The key is the same, so the table must
// compare the texts to tell them apart.
TEST(SessionTable, TextsWithTheSameKeyDoNotMatch) {
  ZySessionTable table({});
  ASSERT_EQ(ChannelKey(u"ab"), ChannelKey(u"b`"));
  auto ab = Session(5);
  auto other = Session(2005);  // same bucket of the uid channel too
  table.File(ZySessionTable::kUsername, u"ab", ab);
  table.File(ZySessionTable::kUid, u"5", ab);
  table.File(ZySessionTable::kUsername, u"b`", other);
  table.File(ZySessionTable::kUid, u"2005", other);
  EXPECT_EQ(table.UidsFor(ZySessionTable::kUsername, u"ab"), std::vector<uint32_t>{5});
  EXPECT_EQ(table.UidsFor(ZySessionTable::kUsername, u"b`"), std::vector<uint32_t>{2005});
  EXPECT_EQ(table.FindByUid(2005), other);
  // Four filings of two sessions count as 2.
  EXPECT_EQ(table.Size(), 2u);

  // Unfile removes every filing of ab, under both its username and its uid, and leaves the other
  // session in the same buckets untouched.
  table.Unfile(*ab);
  EXPECT_TRUE(table.UidsFor(ZySessionTable::kUsername, u"ab").empty());
  EXPECT_EQ(table.FindByUid(5), nullptr);
  EXPECT_EQ(table.FindByUid(2005), other);
  EXPECT_EQ(table.Size(), 1u);
}

}  // namespace
}  // namespace zy
