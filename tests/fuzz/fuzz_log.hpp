// Keeps the fuzz targets' log lines in memory (and drops them), so a fuzzing
// run never writes zylog.txt into its working folder.
#pragma once

#include <string_view>

#include "platform/log.hpp"

namespace zy::fuzz {

class DiscardLog : public LogSink {
 public:
  void Write(std::u16string_view) override {}
  void Empty() override {}
};

inline void SilenceLog() {
  static DiscardLog sink;
  SetLogSink(&sink);
}

}  // namespace zy::fuzz
