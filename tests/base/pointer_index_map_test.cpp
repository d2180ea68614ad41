// The address-to-number map: finding, replacing, erasing inside probe runs
// (objects next to each other in memory crowd neighbouring slots), growing
// and clearing, checked against a plain map.
#include "base/pointer_index_map.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace zy {
namespace {

// 16-byte objects side by side: the densest addresses an allocator gives.
using Object = std::array<char, 16>;

class PointerIndexMapTest : public ::testing::Test {
 protected:
  void ExpectSameAsReference() {
    ASSERT_EQ(map.Size(), reference.size());
    for (const Object& object : objects) {
      const auto found = reference.find(&object);
      const uint32_t expected =
          found == reference.end() ? PointerIndexMap::kMissing : found->second;
      ASSERT_EQ(map.Find(&object), expected) << &object - objects.data();
    }
  }

  std::vector<Object> objects = std::vector<Object>(1000);
  PointerIndexMap map;
  std::map<const void*, uint32_t> reference;
};

TEST_F(PointerIndexMapTest, FindsSetsAndErasesAcrossGrowth) {
  EXPECT_EQ(map.Find(&objects[0]), PointerIndexMap::kMissing) << "empty";
  EXPECT_FALSE(map.Erase(&objects[0]));
  for (uint32_t i = 0; i < objects.size(); ++i) {
    map.Set(&objects[i], i);
    reference[&objects[i]] = i;
  }
  ExpectSameAsReference();
  // Erase in an order that cuts every probe run somewhere in its middle.
  for (size_t i = 0; i < objects.size(); i += 3) {
    EXPECT_TRUE(map.Erase(&objects[i]));
    reference.erase(&objects[i]);
  }
  for (int i = 998; i >= 0; i -= 7) {
    EXPECT_EQ(map.Erase(&objects[i]), reference.erase(&objects[i]) == 1) << i;
  }
  ExpectSameAsReference();
  for (size_t i = 0; i < objects.size(); i += 5) {
    map.Set(&objects[i], 7);
    reference[&objects[i]] = 7;
  }
  ExpectSameAsReference();
  EXPECT_EQ(map.Find(nullptr), PointerIndexMap::kMissing);
}

TEST_F(PointerIndexMapTest, ClearForgetsEverythingAndTheMapFillsAgain) {
  for (uint32_t i = 0; i < 100; ++i) map.Set(&objects[i], i);
  map.Clear();
  EXPECT_EQ(map.Size(), 0u);
  ExpectSameAsReference();
  map.Set(&objects[42], 1);
  reference[&objects[42]] = 1;
  ExpectSameAsReference();
}

}  // namespace
}  // namespace zy
