// Shared helpers of the script tests: log capture, a processor on manual
// clocks, and handlers that record what they were called with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"
#include "support/captured_log.hpp"
#include "script/command_processor.hpp"

namespace zy::testing {

// The script tests run three times (see tests/CMakeLists.txt): with the text
// cache as the engine has it, with it off (every statement read afresh),
// and with every text read ahead (every statement runs from the cache).
// ZY_TEXT_CACHE says which: unset, "off" or "ahead".
inline void ApplyTextCacheMode(ZyInterpreter& interpreter) {
  const char* mode = std::getenv("ZY_TEXT_CACHE");
  if (!mode) return;
  if (std::string_view(mode) == "off") interpreter.Texts().SetByteLimit(0);
  if (std::string_view(mode) == "ahead") interpreter.Texts().SetReadAhead(true);
}

using LogCapture = CapturedLog;

struct RecordedCall {
  std::u16string name;
  std::vector<std::u16string> args;
  std::vector<uint8_t> payload;
  int id = 0;
};

// A command processor on manual clocks, with the log captured. Commands
// run through the real `Log` handler unless a test installs its own.
class ProcessorTest : public ::testing::Test {
 protected:
  ProcessorTest() { ApplyTextCacheMode(processor); }

  // Installs a handler on `name` that appends each call to `calls`.
  void Record(std::u16string_view name) {
    processor.RegisterHandler(name, [this](const CommandCall& call) {
      calls.push_back({std::u16string(call.Name()),
                       {call.Args().begin(), call.Args().end()},
                       {call.Payload().begin(), call.Payload().end()},
                       call.Processor().CurrentId()});
    });
  }

  LogCapture log;
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  std::vector<RecordedCall> calls;
};

}  // namespace zy::testing
