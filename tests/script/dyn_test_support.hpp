// Shared fixture of the dynamic value tests: a command processor on a fake
// millisecond clock with the log captured, and short ways to run command
// text and to read a value (with or without a sub-function).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "script/command_processor.hpp"
#include "script_test_support.hpp"

namespace zy::testing {

class DynTest : public ::testing::Test {
 protected:
  using Lines = std::vector<std::u16string>;

  DynValueSystem& Values() { return processor.DynValues(); }
  void Run(std::u16string_view text) { processor.RunText(text); }

  // The text of "name" or "name.Sub(args)"; nullopt when the read fails.
  std::optional<std::u16string> Read(std::u16string_view name_and_sub) {
    std::u16string text;
    if (Values().GetValue(name_and_sub, text) != DynRead::kDone) return std::nullopt;
    return text;
  }
  bool Set(std::u16string_view name_and_sub, std::u16string_view text) {
    return Values().SetValue(name_and_sub, text);
  }
  // Log lines written since the last call.
  Lines TakeLog() {
    Lines lines = log.Lines();
    log.Clear();
    return lines;
  }

  LogCapture log;
  FakeClock clock{100000};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks, clock};
};

}  // namespace zy::testing
