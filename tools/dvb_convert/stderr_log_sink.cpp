// Log lines of the converter, written to standard error.
#include "tools/dvb_convert/stderr_log_sink.hpp"

#include <cstdio>

#include "platform/text.hpp"

namespace zy {

void StderrLogSink::Write(std::u16string_view line) {
  const std::string text = "zy-dvb-convert: " + Utf16ToUtf8(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace zy
