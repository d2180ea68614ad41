// Fuzzes the server's datagram reader with whatever anyone could send it.
// The server has one session, whose uid replaces every "UIDX" in the input
// so mutations reach the session's paths; inputs whose size is a multiple
// of 7 come from another address than the session's. Replies go to the
// discard port on loopback.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_log.hpp"
#include "fuzz/loopback_address.hpp"
#include "fuzz/server_inputs.hpp"
#include "server/server.hpp"
#include "server/server_script_context.hpp"

namespace {

constexpr size_t kSessionLimit = 64;

struct Harness {
  Harness() {
    server.Accounts().SetCost(zy::PasswordHashCost::Minimum());
    zy::ServerOpenSettings settings;
    settings.localIp = u"127.0.0.1";
    server.OpenServer(settings);
    server.StartServer(zy::MacroTable{});
    server.SetTrigger(zy::ServerTrigger::kInvalidUid, u"Invalid()");
    context.Macros().Define(u"M", u"Log(&ZY_PASS1)");
    uid = server.CreateSession(u"fuzzer", zy::fuzz::Loopback(9), false);
  }
  zy::ZyServer server{u"fuzz", 20};
  zy::ZyServerScriptContext context{server, zy::ProcessClock()};
  uint32_t uid = 0;
};

std::unique_ptr<Harness> g_harness;

void MarkSession(std::vector<uint8_t>& bytes, uint32_t uid) {
  uint32_t mark = zy::fuzz::kSessionUidMark;
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    if (std::memcmp(bytes.data() + i, &mark, 4) == 0) std::memcpy(bytes.data() + i, &uid, 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  if (!g_harness || g_harness->server.SessionCount() > kSessionLimit) {
    g_harness.reset();
    g_harness = std::make_unique<Harness>();
  }
  Harness& h = *g_harness;
  std::vector<uint8_t> bytes(data, data + size);
  MarkSession(bytes, h.uid);
  h.server.ReadDatagram(h.context, bytes, zy::fuzz::Loopback(size % 7 == 0 ? 10 : 9));
  if (auto session = h.server.FindSession(h.uid)) {
    if (session->guarenteedOutBox.Count() > zy::ZyMessageList::kCapacity) std::abort();
    session->guarenteedOutBox.Empty();
  }
  return 0;
}
