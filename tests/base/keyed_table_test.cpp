// The keyed table every database is built on: where keys land, numeric
// names by value, newest-first chains, exact key comparison, unfiling from
// every key, and the one lock.
#include "base/keyed_table.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace zy {
namespace {

// Payload the table takes ownership of; the tests compare the addresses the table hands back, not
// the label.
struct Item {
  std::u16string label;
};

// Fixture table with 500 buckets and two keys, so every Add must pass exactly two keys in the
// order "id", "name".
class KeyedTableTest : public ::testing::Test {
 protected:
  // Key positions follow the order of the names given to the table, so "id" is 0 and "name" is 1.
  static constexpr size_t kId = 0;
  static constexpr size_t kName = 1;

  // Hands ownership to the table and returns its raw pointer, which the tests later pass to Find,
  // Bucket and Take.
  Item* Add(uint32_t id, std::u16string name) {
    return table.Add(std::make_unique<Item>(Item{name}), {id, name});
  }

  ZyKeyedTable<Item> table{500, {u"id", u"name"}};
};

// One placement check in a 500-bucket table with a single key; label only names the instance.
struct BucketCase {
  std::string label;
  TableKey key;
  uint32_t bucket;
};

// Lets gtest print the case by its label in test names and failures instead of dumping the
// struct's bytes.
void PrintTo(const BucketCase& c, std::ostream* os) { *os << c.label; }

class KeyedTableBuckets : public ::testing::TestWithParam<BucketCase> {};

// The item must be the only entry of the expected bucket and also be found by its key.
TEST_P(KeyedTableBuckets, FilesTheKeyInItsBucket) {
  ZyKeyedTable<Item> table(500, {u"key"});
  Item* item = table.Add(std::make_unique<Item>(), {GetParam().key});
  const auto bucket = table.Bucket(0, GetParam().bucket);
  ASSERT_EQ(bucket.size(), 1u);
  EXPECT_EQ(bucket[0], item);
  EXPECT_EQ(table.Find(0, GetParam().key), item);
}

// Worked numbers: 1234 mod 500 = 234; "542" reads as 542, mod 500 = 42; "TREE" gives 250, 569,
// 1207, mod 500 = 207; twenty 'a's settle on the fixed point of h = 2h + 97 mod 65536, 65439, mod
// 500 = 439.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyedTableBuckets,
    ::testing::Values(BucketCase{"number", 42u, 42}, BucketCase{"number_wraps", 1234u, 234},
                      // A numeric name files where its number would.
                      BucketCase{"numeric_text", u"42", 42},
                      BucketCase{"numeric_text_wraps", u"542", 42},
                      // Other text: h = 2h + c kept to 16 bits, then mod 500.
                      BucketCase{"text", u"TREE", ((((84u * 2 + 82) * 2 + 69) * 2) + 69) % 500},
                      BucketCase{"text_kept_to_16_bits", std::u16string(20, u'a'),
                                 (65536u - 97u) % 500}));

// "Rock" misses because names compare case by case; KeyIndex answers -1 for a key name the table
// was not built with.
TEST_F(KeyedTableTest, FindsByEveryKey) {
  Item* rock = Add(7, u"ROCK");
  EXPECT_EQ(table.Find(kId, 7u), rock);
  EXPECT_EQ(table.Find(kName, std::u16string(u"ROCK")), rock);
  EXPECT_EQ(table.Find(kName, std::u16string(u"Rock")), nullptr);
  EXPECT_EQ(table.KeyIndex(u"name"), 1);
  EXPECT_EQ(table.KeyIndex(u"puid"), -1);
}

// Same bucket, different keys: the stored key decides, not the bucket.
TEST_F(KeyedTableTest, ComparesStoredKeysExactly) {
  // A single bucket puts every key on one chain, so only the stored-key comparison can tell
  // entries apart.
  ZyKeyedTable<Item> one_bucket(1, {u"name"});
  Item* a = one_bucket.Add(std::make_unique<Item>(Item{u"a"}), {std::u16string(u"A")});
  Item* b = one_bucket.Add(std::make_unique<Item>(Item{u"b"}), {std::u16string(u"B")});
  EXPECT_EQ(one_bucket.Find(0, std::u16string(u"A")), a);
  EXPECT_EQ(one_bucket.Find(0, std::u16string(u"B")), b);
  // A number and its digits share a bucket but are different keys.
  EXPECT_EQ(one_bucket.Find(0, 65u), nullptr);
}

// Ids 42 and 542 share bucket 42 (542 mod 500), and both carry the name "X", so the chain holds
// both and Find returns the most recently added.
TEST_F(KeyedTableTest, NewestEntryShadowsOlderOnesUntilTaken) {
  Item* older = Add(42, u"X");
  Item* newer = Add(542, u"X");
  EXPECT_EQ(table.Find(kName, std::u16string(u"X")), newer);
  const auto chain = table.Bucket(kId, 42);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0], newer);
  EXPECT_EQ(chain[1], older);

  // Take removes the item under every key, so 542 disappears from the id key too; taking the same
  // pointer again returns nullptr.
  auto taken = table.Take(newer);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(table.Find(kName, std::u16string(u"X")), older);
  EXPECT_EQ(table.Find(kId, 542u), nullptr);
  EXPECT_EQ(table.Size(), 1u);
  EXPECT_EQ(table.Take(newer), nullptr);
}

// Taking leaves holes that are later closed; whatever stays must keep its
// order and stay findable and takeable, before and after the holes close.
TEST_F(KeyedTableTest, TakingFromALongChainKeepsTheRestInOrder) {
  // Ten items on one chain; taking the even ones leaves five holes between the survivors.
  ZyKeyedTable<Item> one_bucket(1, {u"id", u"name"});
  std::vector<Item*> items;
  for (uint32_t id = 0; id < 10; ++id) {
    items.push_back(one_bucket.Add(std::make_unique<Item>(), {id, std::u16string(1, u'a' + id)}));
  }
  for (size_t i = 0; i < items.size(); i += 2) ASSERT_NE(one_bucket.Take(items[i]), nullptr);
  const std::vector<Item*> odd_newest_first{items[9], items[7], items[5], items[3], items[1]};
  EXPECT_EQ(one_bucket.Bucket(0, 0), odd_newest_first);
  EXPECT_EQ(one_bucket.Items(1), odd_newest_first);
  for (uint32_t id = 0; id < 10; ++id) {
    EXPECT_EQ(one_bucket.Find(0, id), id % 2 ? items[id] : nullptr) << id;
    EXPECT_EQ(one_bucket.Find(1, std::u16string(1, u'a' + id)), id % 2 ? items[id] : nullptr) << id;
  }
  // Id 3 is now held twice; the new entry goes to the front of the chain, ahead of items[3].
  Item* late = one_bucket.Add(std::make_unique<Item>(), {3u, std::u16string(u"late")});
  ASSERT_NE(one_bucket.Take(items[5]), nullptr);
  ASSERT_NE(one_bucket.Take(items[1]), nullptr);
  EXPECT_EQ(one_bucket.Bucket(0, 0), (std::vector<Item*>{late, items[9], items[7], items[3]}));
  EXPECT_EQ(one_bucket.Find(0, 3u), late) << "the newest of two equal keys";
  EXPECT_EQ(one_bucket.Size(), 4u);
  for (Item* left : {late, items[9], items[7], items[3]}) EXPECT_NE(one_bucket.Take(left), nullptr);
  EXPECT_TRUE(one_bucket.Bucket(0, 0).empty());
  EXPECT_EQ(one_bucket.Size(), 0u);
}

// A chain that has to grow closes its holes first when a quarter of it is
// holes; what stays keeps its order and can still be found and taken.
TEST_F(KeyedTableTest, AddingToAChainAQuarterHolesKeepsTheOrder) {
  // 64 entries, then 16 taken (the even ids below 32), exactly a quarter holes before the chain
  // must grow for ids 64..79.
  ZyKeyedTable<Item> one_bucket(1, {u"id"});
  std::vector<Item*> items;
  auto add = [&](uint32_t id) { items.push_back(one_bucket.Add(std::make_unique<Item>(), {id})); };
  for (uint32_t id = 0; id < 64; ++id) add(id);
  for (size_t i = 0; i < 32; i += 2) ASSERT_NE(one_bucket.Take(items[i]), nullptr);
  for (uint32_t id = 64; id < 80; ++id) add(id);
  auto taken = [](uint32_t id) { return id < 32 && id % 2 == 0; };
  std::vector<Item*> newest_first;
  // Expected chain: ids 79 down to 0, skipping the taken ones, since each Add goes to the front.
  for (uint32_t id = 80; id-- > 0;) {
    if (!taken(id)) newest_first.push_back(items[id]);
  }
  EXPECT_EQ(one_bucket.Bucket(0, 0), newest_first);
  for (uint32_t id = 0; id < 80; ++id) {
    EXPECT_EQ(one_bucket.Find(0, id), taken(id) ? nullptr : items[id]) << id;
  }
  for (Item* left : newest_first) ASSERT_NE(one_bucket.Take(left), nullptr);
  EXPECT_EQ(one_bucket.Size(), 0u);
}

// Ids 5 and 505 share bucket 5, ahead of bucket 300, so the order is 505, 5, then 300.
TEST_F(KeyedTableTest, ItemsComeBucketByBucketNewestFirst) {
  Item* c = Add(300, u"C");
  Item* a = Add(5, u"A");
  Item* b = Add(505, u"B");
  const auto by_id = table.Items(kId);
  ASSERT_EQ(by_id.size(), 3u);
  EXPECT_EQ(by_id[0], b);
  EXPECT_EQ(by_id[1], a);
  EXPECT_EQ(by_id[2], c);
}

// The fixture needs two keys; a one-key list makes Add return nullptr and store nothing.
TEST_F(KeyedTableTest, RejectsAKeyListOfTheWrongLength) {
  EXPECT_EQ(table.Add(std::make_unique<Item>(), {7u}), nullptr);
  EXPECT_EQ(table.Size(), 0u);
}

// While this scope holds the lock, the writer's Add must wait; the 50 ms sleep gives it time to
// finish if the lock failed to hold it back.
TEST_F(KeyedTableTest, HeldLockKeepsOtherThreadsOut) {
  std::atomic<bool> added{false};
  std::thread writer;
  {
    auto lock = table.Lock();
    writer = std::thread([&] {
      Add(1, u"LATE");
      added = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(added.load());
  }
  // Leaving the scope releases the lock, so the writer can finish and join returns.
  writer.join();
  EXPECT_TRUE(added.load());
  EXPECT_EQ(table.Size(), 1u);
}

}  // namespace
}  // namespace zy

namespace zy {
namespace {

// "012" reads as decimal 12, "0x10" as hex 16; "0x" without digits falls back to h = 2h + c kept
// to 16 bits, as do non-numeric texts like "ab".
TEST(IndexedKeyHashTest, NumbersHashToTheirValue) {
  struct Case {
    std::u16string_view key;
    uint32_t hash;
  };
  const Case cases[] = {
      {u"7", 7},        {u"42", 42},     {u"012", 12}, {u"0x10", 16},
      {u"0X1f", 31},    {u"0x", (u'0' * 2 + u'x') & 0xFFFF},
      {u"ab", ((u'a' * 2) + u'b') & 0xFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexedKeyHash(c.key), c.hash) << std::string(c.key.begin(), c.key.end());
  }
  // Text "0x10" and the number 16 hash alike, so both land in bucket 16 of 500.
  EXPECT_EQ(TableKeyHash(TableKey{u"0x10"}) % 500, TableKeyHash(TableKey{16u}) % 500);
}

}  // namespace
}  // namespace zy
