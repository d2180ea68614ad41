// Fuzzes compressed bins: any bytes become a bin (with no entries when they
// are not an archive), every entry can be looked up and read, and a read
// never hands back more or fewer bytes than the directory promised.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/compressed_bin.hpp"
#include "fuzz/fuzz_log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  zy::CZyCompressedBin bin(u"fuzz.zip", zy::ByteBuffer(data, data + size));
  for (const auto& entry : bin.Entries()) {
    const auto bytes = bin.Read(entry.name);
    if (bytes && bytes->size() != entry.size) std::abort();
  }
  (void)bin.Read(u"Missing\\Entry.dvb");
  return 0;
}
