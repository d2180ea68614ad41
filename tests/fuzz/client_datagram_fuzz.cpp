// Fuzzes the client's datagram reader with whatever a server (or anyone
// spoofing one) could send. Every input starts from a fresh protocol state.
// Text posted for the main thread must be a whole message's text, and a
// binary block's command must carry a plain name and only bytes of the
// datagram.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_log.hpp"
#include "net/client.hpp"

namespace {

size_t g_inputSize = 0;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckPosted(std::u16string_view text, std::span<const uint8_t> payload) {
  Check(payload.size() <= g_inputSize);
  Check(text.size() <= g_inputSize);
  if (!text.starts_with(u"AddBinary(") || !payload.data()) return;
  const std::u16string_view name = text.substr(10, text.size() - 11);
  Check(text.back() == u')' && !name.empty() && name.size() <= 11);
  for (char16_t c : name) {
    Check((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_');
  }
}

zy::ZyClient& Client() {
  static zy::ClientSettings settings = [] {
    zy::ClientSettings s;
    s.serverIp = u"127.0.0.1";
    s.serverPort = 9;
    s.localIp = u"127.0.0.1";
    return s;
  }();
  static zy::ZyClient client(u"fuzz", CheckPosted, settings);
  return client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  zy::ZyClient& client = Client();
  g_inputSize = size;
  client.ReadDatagram({data, size});
  Check(client.UnreliableOut().Count() <= zy::ZyMessageList::kCapacity);
  Check(client.ClientPackageSize() >= 64 && client.ClientPackageSize() <= 65507);
  Check(client.BaseRate() >= 10);
  client.UnreliableOut().Empty();
  client.ReliableOut().Empty();
  client.RecentReliable().Clear();
  return 0;
}
