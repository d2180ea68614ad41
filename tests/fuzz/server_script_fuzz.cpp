// Fuzzes the server's script context with a client's untrusted script, the
// way a script message's text reaches it, without any traffic: the server
// has one session and never opens its socket (StartServer builds the
// session table and only logs that the transport is not enabled), so
// nothing is ever sent. The input is UTF-8 through the engine's conversion,
// like the client script target, so both share the dictionary and most
// seeds; the raw UTF-16 units of a script message already reach the server
// through the datagram target.
// The server lives across inputs: a client's script cannot change it but
// for the session's outboxes, which are emptied (and their counters reset)
// after each input. The script context, whose values and macros a script
// does change, is made per input, with the server macros below.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_log.hpp"
#include "fuzz/loopback_address.hpp"
#include "platform/clock.hpp"
#include "platform/text.hpp"
#include "server/server.hpp"
#include "server/server_script_context.hpp"

namespace {

// The fake clock never moves: the transport's reconnect (which would bind
// a socket) waits for 60 s to pass, so even a failed send could not open one.
struct Harness {
  Harness() {
    server.StartServer(zy::MacroTable{});
    uid = server.CreateSession(u"fuzzer", zy::fuzz::Loopback(9), false);
    if (uid == 0) std::abort();
  }
  zy::FakeClock clock{50000};
  zy::ZyServer server{u"fuzz", 20, clock};
  uint32_t uid = 0;
};

// Server macros run trusted; none of them hands the client's text to a
// command that would read it as script or as a file name.
void DefineMacros(zy::ZyServerScriptContext& context) {
  context.Macros().Define(u"M", u"Log(&ZY_PASS1)");
  context.Macros().Define(u"Greet", u"SendScriptToClient(0,&ZY_PASS1) Log(&ZY_PASS2)");
  context.Macros().Define(u"Count", u"AddDynInt(n,&ZY_PASS1) &n += 1; RunMacro(M,&n)");
}

void EmptyOutboxes(zy::ZyServer& server, uint32_t uid) {
  auto session = server.FindSession(uid);
  if (!session) std::abort();  // a client's script must not end its own session
  for (zy::ZyMessageList* list : {&session->guarenteedOutBox, &session->nonGuarenteedOutBox}) {
    if (list->Count() > zy::ZyMessageList::kCapacity) std::abort();
    list->Empty();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  static Harness harness;
  const std::u16string text =
      zy::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  {
    zy::ZyServerScriptContext context{harness.server, harness.clock};
    // Belt and braces: trusted macro runs may use files; none here does,
    // and a folder that does not exist keeps any such use off the disk.
    context.DynValues().SetFileFolder(u"/nonexistent/zy-fuzz");
    DefineMacros(context);
    context.ProcessClientScript(harness.uid, text);
  }
  EmptyOutboxes(harness.server, harness.uid);
  return 0;
}
