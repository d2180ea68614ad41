// Every name of the client command set has a handler once the engine is up,
// unless it is listed here as knowingly absent (its subsystem is not built
// yet). A command that lands must leave the list, and one that loses its
// handler fails here instead of logging "cannot find function" in a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/app_test_support.hpp"
#include "platform/text.hpp"
#include "script/command_names.hpp"
#include "app/commands_not_yet_built.hpp"

namespace zy {
namespace {

using testing::EngineTest;

std::string Listed(const std::set<std::u16string_view>& names) {
  std::string text;
  for (std::u16string_view name : names) text += " " + Utf16ToUtf8(name);
  return text;
}

TEST_F(EngineTest, EveryClientCommandHasAHandlerOrIsKnowinglyAbsent) {
  const auto missing_list = engine->Commands().Commands().NamesWithoutHandler(ClientCommandNames());
  const std::set<std::u16string_view> missing(missing_list.begin(), missing_list.end());
  const std::set<std::u16string_view> expected(std::begin(kClientCommandsNotYetBuilt),
                                               std::end(kClientCommandsNotYetBuilt));
  std::set<std::u16string_view> unexpected, built;
  std::set_difference(missing.begin(), missing.end(), expected.begin(), expected.end(),
                      std::inserter(unexpected, unexpected.end()));
  std::set_difference(expected.begin(), expected.end(), missing.begin(), missing.end(),
                      std::inserter(built, built.end()));
  EXPECT_TRUE(unexpected.empty()) << "no handler:" << Listed(unexpected);
  EXPECT_TRUE(built.empty()) << "built now, take off the list:" << Listed(built);
}

}  // namespace
}  // namespace zy
