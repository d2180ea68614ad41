// zy-dvb-convert: the command-line front of the converter library.
// Exit codes: 0 converted, 1 the conversion failed, 2 the command line was
// refused.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/dvb_convert/convert.hpp"
#include "tools/dvb_convert/convert_options.hpp"
#include "tools/dvb_convert/stderr_log_sink.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zy::ParsedArguments parsed = zy::ParseConvertArguments(args);
  if (parsed.help) {
    std::fputs(zy::ConvertUsage().c_str(), stdout);
    return 0;
  }
  if (!parsed.options) {
    std::fprintf(stderr, "zy-dvb-convert: %s\n%s", parsed.error.c_str(), zy::ConvertUsage().c_str());
    return 2;
  }
  zy::StderrLogSink sink;
  zy::ScopedLogSink scope(&sink);
  if (!zy::ConvertModel(*parsed.options)) return 1;
  std::printf("zy-dvb-convert: wrote %s\n", parsed.options->output.string().c_str());
  return 0;
}
