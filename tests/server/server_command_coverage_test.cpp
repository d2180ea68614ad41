// Every name of the server command set reaches a handler of the context's
// command table; the commands whose subsystems are not built yet say so,
// and exactly those listed here. A command that lands leaves the list.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/text.hpp"
#include "server/server_command_names.hpp"
#include "server/server_fixture.hpp"
#include "server/server_script_context.hpp"

namespace zy {
namespace {

const std::set<std::u16string_view> kServerCommandsNotYetBuilt = {
    u"AddAiZone", u"CloseAiZone", u"PostScriptToAiZone", u"PostFunctionToAiZone",
};

using ServerCommandCoverage = testing::ServerFixture;

TEST_F(ServerCommandCoverage, EveryNameHasAHandlerAndOnlyTheListedOnesAreNotBuilt) {
  ZyServerScriptContext context{server, clock};
  for (const NameIdEntry& entry : ServerCommandNames()) {
    const std::u16string name(entry.name);
    log.Clear();
    context.ProcessScript(0, name + u"()", true);
    EXPECT_FALSE(log.AnyStartsWith(u"ZyServer::ProcessScript command not found"))
        << Utf16ToUtf8(name);
    const bool not_built =
        log.Contains(u"ZyServer::ProcessScript command not available yet:" + name);
    EXPECT_EQ(not_built, kServerCommandsNotYetBuilt.contains(entry.name)) << Utf16ToUtf8(name);
  }
}

}  // namespace
}  // namespace zy
