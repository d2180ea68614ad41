// Fuzzes GetIntFromBinary, GetUIntFromBinary and GetCmprsdMatrixFromBinary
// with script-chosen offsets over arbitrary binary values. Input: an int32
// offset, a selector byte, then the value's bytes. A read either leaves the
// offset alone or advances it by exactly its width inside the value, and
// an expanded matrix never holds NaN in its rotation.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_log.hpp"
#include "net/binary_commands.hpp"
#include "script/command_processor.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

zy::ZyCommandProcessor& Processor() {
  static zy::ManualCommandClocks clocks;
  static zy::ZyCommandProcessor processor(clocks);
  return processor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (zy::fuzz::SilenceLog(), zy::RegisterBinaryCommands(Processor()), true);
  (void)ready;
  if (size < 5) return 0;
  int32_t offset = 0;
  std::memcpy(&offset, data, 4);
  const uint8_t selector = data[4] % 3;
  zy::DynValueSystem& values = Processor().DynValues();
  values.AddBinary(u"bin", std::vector<uint8_t>(data + 5, data + size));
  values.AddInt(u"off", offset);
  values.AddMatrix(u"m", zy::kIdentityMatrix);
  values.AddInt(u"out", 0);
  static const char16_t* const commands[] = {u"GetCmprsdMatrixFromBinary(bin,off,m)",
                                             u"GetIntFromBinary(bin,off,out)",
                                             u"GetUIntFromBinary(bin,off,out)"};
  Processor().RunText(commands[selector]);
  int32_t after = 0;
  Check(values.GetInt(u"off", after));
  const int64_t width = selector == 0 ? 20 : 4;
  const int64_t binary_size = static_cast<int64_t>(size - 5);
  if (after != offset) {
    Check(offset >= 0 && int64_t(after) == int64_t(offset) + width && after <= binary_size);
  }
  zy::DynMatrix m{};
  Check(values.GetMatrix(u"m", m));
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) Check(!std::isnan(m[i]));
  return 0;
}
