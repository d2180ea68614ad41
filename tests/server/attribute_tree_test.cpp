// The attribute tree: address resolution and its result codes, adding and
// updating with update times, search by value, matrices, deletion, removal
// by age and the collection dump.
#include <gtest/gtest.h>

#include "base/float_text.hpp"
#include "platform/text.hpp"
#include "server/attribute_tree.hpp"

namespace zy {
namespace {

// Base
//   inv            (search by value)
//     item = sword
//       rune = fire
//     item = shield
//   stats
//     hp = 10
//     bag
//       gold = 5
//   gold = 1
class AttributeTreeTest : public ::testing::Test {
 protected:
  // SetUp builds the tree drawn above. Each parent is added before its children, and bag before
  // the gold beneath it. The search basis on inv is set before the two items, so sword and shield
  // are both kept under the same name.
  void SetUp() override {
    tree.Add({.name = u"inv"}, u"");
    tree.Add({.name = u"stats"}, u"");
    tree.Add({.name = u"gold"}, u"1");
    tree.Add({.name = u"hp", .parent = u"stats"}, u"10");
    tree.Add({.name = u"bag", .parent = u"stats"}, u"");
    // The parent stats and the middle bag together place this gold under bag, not directly under
    // stats.
    tree.Add({.name = u"gold", .parent = u"stats", .middle = u"bag"}, u"5");
    tree.SetSearchBasis({.name = u"inv"}, 1);
    tree.Add({.name = u"item", .parent = u"inv"}, u"sword");
    tree.Add({.name = u"item", .parent = u"inv"}, u"shield");
  }
  // The clock starts at 1000 ms, and update times are read from it. An Add after Advance(50) is
  // therefore stamped 1050.
  FakeClock clock{1000};
  ZyAttributeTree tree{clock};
};

// Holds the address, the code that both GetValue and Verify must return, and the text expected in
// the out string. "untouched" means GetValue left the string as it was.
struct AddressCase {
  AttributeAddress at;
  int code;
  const char16_t* value;
};

class AttributeAddressTable : public AttributeTreeTest,
                              public ::testing::WithParamInterface<AddressCase> {};

// The out string is preset, so a failed lookup shows that it wrote nothing. Verify is then held to
// the same code as GetValue.
TEST_P(AttributeAddressTable, ResolvesToTheValueOrItsCode) {
  std::u16string value = u"untouched";
  EXPECT_EQ(tree.GetValue(GetParam().at, value), GetParam().code);
  EXPECT_EQ(value, GetParam().value);
  EXPECT_EQ(tree.Verify(GetParam().at), GetParam().code);
}

// A bare name is looked up only among the root's direct children, so hp, which lives under stats,
// gives 4. With a parent, the name is searched beneath it depth first: gold under stats finds
// bag's gold, 5. Under inv, children are matched by value, so shield resolves but item does not.
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeAddressTable,
    ::testing::Values(
        AddressCase{{.name = u"gold"}, 1, u"1"},  // name only: a direct child
        AddressCase{{.name = u"hp"}, 4, u"untouched"},
        AddressCase{{.name = u"hp", .parent = u"stats"}, 1, u"10"},
        AddressCase{{.name = u"gold", .parent = u"stats"}, 1, u"5"},  // depth first
        AddressCase{{.name = u"gold", .parent = u"stats", .middle = u"bag"}, 1, u"5"},
        AddressCase{{.name = u"hp", .parent = u"nope"}, 3, u"untouched"},
        AddressCase{{.name = u"hp", .parent = u"stats", .middle = u"nope"}, 5, u"untouched"},
        AddressCase{{.name = u"nope", .parent = u"stats", .middle = u"bag"}, 4, u"untouched"},
        // middle only: 5 when missing, as in every form
        AddressCase{{.name = u"gold", .middle = u"bag"}, 1, u"5"},
        AddressCase{{.name = u"gold", .middle = u"nope"}, 5, u"untouched"},
        // a parent searched by value finds its children by their values
        AddressCase{{.name = u"shield", .parent = u"inv"}, 1, u"shield"},
        AddressCase{{.name = u"item", .parent = u"inv"}, 4, u"untouched"}));

// Adding over an existing name reports kAttributeUnchanged, yet it still replaces the value with 7
// and stamps the time as 1000 + 50 = 1050.
TEST_F(AttributeTreeTest, AddReportsNewOrPresentAndUpdatesValueAndTime) {
  clock.Advance(50);
  EXPECT_EQ(tree.Add({.name = u"gold"}, u"7"), kAttributeUnchanged);
  uint32_t ms = 0;
  EXPECT_EQ(tree.GetUpdateTime({.name = u"gold"}, ms), 1);
  EXPECT_EQ(ms, 1050u);
  EXPECT_EQ(tree.Get(u"gold"), u"7");
  EXPECT_EQ(tree.Add({.name = u"mana"}, u"3"), kAttributeDone);
  EXPECT_EQ(tree.Add({}, u"3"), kAttributeEmptyName);
  EXPECT_EQ(tree.Add({.name = u"x", .parent = u"nope"}, u"3"), kAttributeNoParent);
  EXPECT_EQ(tree.Add({.name = u"x", .parent = u"stats", .middle = u"nope"}, u"3"),
            kAttributeNoMiddle);
}

// inv matches its children by value. A second item=sword finds the existing sword and reports
// unchanged, and the count stays at 2.
TEST_F(AttributeTreeTest, ByValueTwoChildrenOfOneNameCoexist) {
  size_t count = 0;
  EXPECT_EQ(tree.ChildCount({.name = u"inv"}, count), 1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(tree.Add({.name = u"item", .parent = u"inv"}, u"sword"), kAttributeUnchanged);
  EXPECT_EQ(tree.ChildCount({.name = u"inv"}, count), 1);
  EXPECT_EQ(count, 2u);
}

// SetMatrix stores the matrix as MatrixToText's text. Writing the same matrix again compares equal
// and reports unchanged, and GetMatrix parses the text back.
TEST_F(AttributeTreeTest, SetValueAndMatrixSayWhetherAnythingChanged) {
  EXPECT_EQ(tree.SetValue({.name = u"gold"}, u"1"), kAttributeUnchanged);
  EXPECT_EQ(tree.SetValue({.name = u"gold"}, u"2"), kAttributeDone);
  Matrix4 moved = kIdentityMatrix4;
  moved[12] = 3;
  EXPECT_EQ(tree.SetMatrix({.name = u"gold"}, moved), kAttributeDone);
  EXPECT_EQ(tree.Get(u"gold"), MatrixToText(moved));
  EXPECT_EQ(tree.SetMatrix({.name = u"gold"}, moved), kAttributeUnchanged);
  Matrix4 read{};
  EXPECT_EQ(tree.GetMatrix({.name = u"gold"}, read), 1);
  EXPECT_EQ(read, moved);
  EXPECT_EQ(tree.SetMatrix({.name = u"nope"}, moved), kAttributeNoName);
}

// An empty parent limits the search to the root's direct children, so hp is not found. With stats
// as parent, the first descendant named gold (bag's) is taken.
TEST_F(AttributeTreeTest, DeleteTakesADirectChildOrTheFirstDescendantOfTheParent) {
  EXPECT_EQ(tree.Delete({}, u"hp"), kAttributeNoName);  // not a direct child
  EXPECT_EQ(tree.Delete(u"stats", u"gold"), kAttributeDone);
  EXPECT_EQ(tree.Verify({.name = u"gold", .parent = u"stats"}), kAttributeNoName);
  EXPECT_EQ(tree.Delete(u"nope", u"gold"), kAttributeNoParent);
  // Once bag's gold is gone, the root's gold is still a direct child and is deleted, after which
  // Get finds nothing.
  EXPECT_EQ(tree.Delete({}, u"gold"), kAttributeDone);
  EXPECT_FALSE(tree.Get(u"gold"));
}

// Each value is written followed by '|', depth first: sword, its rune fire, then shield. For stats
// the empty bag gives "10||5|". Each call replaces the dump rather than appending to it.
TEST_F(AttributeTreeTest, DumpCollectionWalksDepthFirst) {
  tree.Add({.name = u"rune", .parent = u"inv", .middle = u"sword"}, u"fire");
  std::u16string dump;
  EXPECT_EQ(tree.DumpCollection(u"inv", dump), 1);
  EXPECT_EQ(dump, u"sword|fire|shield|");
  EXPECT_EQ(tree.DumpCollection(u"stats", dump), 1);
  EXPECT_EQ(dump, u"10||5|");
  EXPECT_EQ(tree.DumpCollection(u"nope", dump), kAttributeNoName);
}

// hp is rewritten at 1100 while everything else stays at 1000. With an age of 50, bag goes and hp
// stays, and removed reads 1.
TEST_F(AttributeTreeTest, RemoveOlderThanKeepsWhatChangedWithinTheAge) {
  clock.Advance(100);
  tree.SetValue({.name = u"hp", .parent = u"stats"}, u"11");
  size_t removed = 0;
  EXPECT_EQ(tree.RemoveOlderThan({.name = u"stats"}, 50, removed), 1);
  EXPECT_EQ(removed, 1u);
  EXPECT_EQ(tree.Verify({.name = u"hp", .parent = u"stats"}), 1);
  EXPECT_EQ(tree.Verify({.name = u"bag", .parent = u"stats"}), kAttributeNoName);
  EXPECT_EQ(tree.RemoveOlderThan({.name = u"nope"}, 50, removed), kAttributeNoName);
}

}  // namespace
}  // namespace zy
