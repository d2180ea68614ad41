// The command table every interpreter dispatches through: registration by
// the set's names, the range of its identifiers, flags, and the list of
// known names still without a handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/name_id_map.hpp"
#include "script/command_table.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

struct TestCall {
  int value = 0;
};

class CommandTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    names.RegisterAll(known);
  }
  testing::CapturedLog log;
  const std::vector<NameIdEntry> known = {
      {u"Alpha", 10}, {u"Beta", 11}, {u"BETA", 11}, {u"Gamma", 12}, {u"Outside", 40}};
  NameIdMap names;
  CommandTable<TestCall> table{names, 10, 20};
};

TEST_F(CommandTableTest, DispatchesByTheIdentifierOfTheRegisteredName) {
  int seen = 0;
  ASSERT_TRUE(table.Register(u"Beta", [&seen](const TestCall& call) { seen = call.value; }));
  const auto* command = table.Find(11);
  ASSERT_NE(command, nullptr);
  command->handler(TestCall{7});
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(table.Find(10), nullptr);  // known, no handler
}

TEST_F(CommandTableTest, RefusesNamesOutsideTheSetAndIdentifiersOutsideItsRange) {
  const auto handler = [](const TestCall&) {};
  EXPECT_FALSE(table.Register(u"Unknown", handler));
  EXPECT_TRUE(log.Contains(u"RegisterHandler unknown command:Unknown"));
  EXPECT_FALSE(table.Register(u"Outside", handler));  // named, but id 40 is past the range
  EXPECT_FALSE(table.Register(9, handler));
  EXPECT_FALSE(table.Register(21, handler));
  for (int id : {-1, 0, 9, 21, 40}) EXPECT_EQ(table.Find(id), nullptr) << id;
}

TEST_F(CommandTableTest, KeepsEachCommandsFlags) {
  table.Register(u"Alpha", [](const TestCall&) {}, kTakesPayload | kTrustedOnly);
  table.Register(u"Gamma", [](const TestCall&) {});
  EXPECT_TRUE(table.Find(10)->Has(kTakesPayload));
  EXPECT_TRUE(table.Find(10)->Has(kTrustedOnly));
  EXPECT_FALSE(table.Find(12)->Has(kTakesPayload));
  EXPECT_FALSE(table.Find(12)->Has(kTrustedOnly));
}

TEST_F(CommandTableTest, ListsKnownNamesWithoutAHandlerEachSpellingOnce) {
  table.Register(u"BETA", [](const TestCall&) {});  // covers both spellings of 11
  const auto missing = table.NamesWithoutHandler(known);
  EXPECT_EQ(missing, (std::vector<std::u16string_view>{u"Alpha", u"Gamma", u"Outside"}));
}

}  // namespace
}  // namespace zy
