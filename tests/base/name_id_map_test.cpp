// Text key hashing and the two-way name/identifier map.
#include "base/name_id_map.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/key_hash.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using LogCapture = testing::CapturedLog;

struct HashCase {
  std::u16string key;
  uint32_t hash;
};

class KeyHashTable : public ::testing::TestWithParam<HashCase> {};
TEST_P(KeyHashTable, Hashes) { EXPECT_EQ(KeyHash(GetParam().key), GetParam().hash); }
INSTANTIATE_TEST_SUITE_P(
    Table, KeyHashTable,
    ::testing::Values(
        // Two or more digits: the number itself, base chosen by prefix.
        HashCase{u"12", 12u}, HashCase{u"512", 512u}, HashCase{u"012", 10u},
        HashCase{u"99999999999", 0xFFFFFFFFu},
        // A single digit, or anything else: h = 2h + c.
        HashCase{u"7", 55u}, HashCase{u"ab", 2u * 97u + 98u},
        HashCase{u"Log", (76u * 2u + 111u) * 2u + 103u}, HashCase{u"1a", 2u * 49u + 97u},
        HashCase{u"", 0u},
        // Kept to 16 bits: after 16 or more "a"s the hash is -97 mod 2^16.
        HashCase{std::u16string(16, u'a'), 65536u - 97u},
        HashCase{std::u16string(40, u'a'), 65536u - 97u},
        HashCase{u"\uFFFF", 0xFFFFu}, HashCase{u"\uFFFF\uFFFF", 0xFFFDu}));

TEST(KeyHash, BucketIsHashModuloCount) {
  EXPECT_EQ(KeyBucket(u"12", 500), 12u);
  EXPECT_EQ(KeyBucket(u"512", 500), 12u);
  EXPECT_EQ(KeyBucket(u"Log", 500), 629u % 500u);
}

class NameIdMapTest : public ::testing::Test {
 protected:
  LogCapture log;
  NameIdMap map;
};

TEST_F(NameIdMapTest, LooksUpBothWays) {
  map.Register(u"Alpha", 10);
  map.Register(u"Beta", 510);  // same identifier bucket as 10
  EXPECT_EQ(map.LookupId(u"Alpha"), 10);
  EXPECT_EQ(map.LookupId(u"Beta"), 510);
  EXPECT_EQ(map.LookupName(10), u"Alpha");
  EXPECT_EQ(map.LookupName(510), u"Beta");
  EXPECT_EQ(map.LookupName(1010), u"");
  EXPECT_EQ(map.Size(), 2u);
}

TEST_F(NameIdMapTest, NamesAreCaseSensitive) {
  map.Register(u"Log", 2);
  EXPECT_EQ(map.LookupId(u"log"), 0);
  EXPECT_EQ(map.LookupId(u"LOG"), 0);
  EXPECT_FALSE(map.Contains(u"log"));
  EXPECT_TRUE(map.Contains(u"Log"));
}

TEST_F(NameIdMapTest, LaterRegistrationWinsAndNothingIsReplaced) {
  map.Register(u"NONE", 0);
  map.Register(u"NONE", 8);
  EXPECT_EQ(map.LookupId(u"NONE"), 8);
  EXPECT_EQ(map.LookupName(0), u"NONE");
  EXPECT_EQ(map.Size(), 2u);
}

TEST_F(NameIdMapTest, TwoNamesMayShareAnIdentifier) {
  map.Register(u"AddDynINT", 156);
  map.Register(u"AddDynInt", 156);
  EXPECT_EQ(map.LookupId(u"AddDynINT"), 156);
  EXPECT_EQ(map.LookupId(u"AddDynInt"), 156);
  EXPECT_EQ(map.LookupName(156), u"AddDynInt");
}

// "12", "512" and "1012" share bucket 12; the chain holds them apart, and a
// digit-only name is found like any other name.
TEST_F(NameIdMapTest, DigitNamesSharingABucket) {
  map.Register(u"12", 1);
  map.Register(u"512", 2);
  map.Register(u"1012", 3);
  EXPECT_EQ(map.LookupId(u"12"), 1);
  EXPECT_EQ(map.LookupId(u"512"), 2);
  EXPECT_EQ(map.LookupId(u"1012"), 3);
  EXPECT_EQ(map.LookupId(u"012"), 0);  // hashes to 10, and is another name anyway
  EXPECT_EQ(map.LookupId(u"0xC"), 0);
}

TEST_F(NameIdMapTest, MissReportsOnlyWhenAsked) {
  map.Register(u"Known", 4);
  EXPECT_EQ(map.LookupId(u"Unknown"), 0);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(map.LookupId(u"Unknown", true), 0);
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Map cannot find ::Unknown"}));
  EXPECT_EQ(map.LookupId(u"Known", true), 4);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace zy
