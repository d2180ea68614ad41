// Fuzzes the client's command processor with script text from elsewhere (a
// server's script, a script file): the script-level commands (core, dynamic
// values, macros), posted as command text, then a few ticks of the queue.
// The input is UTF-8 through the engine's conversion, as script files are
// read: mutations stay characters, the dictionary's tokens stay plain text,
// and invalid bytes become U+FFFD. Raw UTF-16 units would add lone
// surrogates, but the reader only gives meaning to ASCII characters and
// half of every byte mutation would land in a high byte.
// Each input gets a processor of its own on manual clocks and a fake clock
// (which also seeds its random numbers), so nothing an input leaves behind
// (values, macros, queued texts) changes the next one: every finding
// reproduces from its file alone. Files are out of reach: text-list files
// are refused, the script-file reader reads nothing, and RunStartupScript
// finds only the in-memory script pack.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_log.hpp"
#include "platform/clock.hpp"
#include "platform/text.hpp"
#include "script/command_processor.hpp"
#include "script/script_pack.hpp"

namespace {

// Clock steps between the ticks: a delayed text takes its start time on the
// tick that first sees it, so delays up to about an hour come due.
constexpr uint32_t kTickStepsMs[] = {0, 1, 16, 100, 1000, 10000, 100000, 1000000, 4000000};

// What a binary message would carry along (SetExternalAsciiToDyn reads it).
constexpr uint8_t kPayload[] = {'e', 'x', 't', 0, 'x'};

std::unique_ptr<zy::ZyBinaryScript> ScriptPack() {
  auto pack = std::make_unique<zy::ZyBinaryScript>();
  pack->SetScriptBody(u"Boot",
                      u"// boot\nAddDynInt(boot,0)\nwhile(&boot < 3){\n&boot ++;\n}\n"
                      u"Log(\"spans\n two lines\")\n+Log(&boot)\nRunMacro(M,booted)");
  return pack;
}

struct Rig {
  Rig() {
    processor.DynValues().SetFileAccess(false);
    processor.SetScriptFileReader(
        [](std::u16string_view) -> std::optional<std::vector<std::u16string>> {
          return std::nullopt;
        });
    processor.SetScriptPack(ScriptPack());
    processor.Macros().Define(u"M", u"Log(&ZY_PASS1)");
  }
  zy::ManualCommandClocks clocks;
  zy::FakeClock clock;
  zy::ZyCommandProcessor processor{clocks, clock};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  Rig rig;
  zy::ZyCommandProcessor& processor = rig.processor;
  const std::u16string text =
      zy::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  processor.PostCommandText(text, {.payload = kPayload});
  for (uint32_t step : kTickStepsMs) {
    rig.clocks.Advance(step);
    rig.clock.Advance(step);
    processor.ProcessPendingCommands(zy::ZyCommandProcessor::kTickCommandLimit);
    if (processor.Pending().Size() == 0 || processor.QuitRequested()) break;
  }
  // As the engine does when it closes.
  if (!processor.CloseScript().empty()) processor.RunFirstCommand(processor.CloseScript());
  return 0;
}
