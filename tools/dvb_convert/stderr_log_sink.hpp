// The converter is a command-line tool: its log lines go to standard error
// (as UTF-8) instead of the engine's "zylog.txt".
#pragma once

#include "platform/log.hpp"

namespace zy {

class StderrLogSink : public LogSink {
 public:
  void Write(std::u16string_view line) override;
  void Empty() override {}
};

}  // namespace zy
