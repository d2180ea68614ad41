// The LoadSystemFile handler: the extension picks the loader.
#include "render/mesh/system_file_commands.hpp"

#include "assets/asset_kinds.hpp"
#include "platform/log.hpp"
#include "render/mesh/visual_file_loader.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// A second argument of 1 empties the visual database first.
void LoadSystemFile(const CommandCall& call, VisualFileLoader& visual_files) {
  if (!call.RequireArgs(1)) return;
  const std::u16string& name = call.Arg(0);
  if (ExtensionOf(name) == u"dvb") {
    visual_files.LoadSystemFile(name, call.Count() >= 2 && call.Int(1) == 1);
    return;
  }
  LogLinePair(u"LoadSystemFile cannot load this kind of file yet", name);
}

}  // namespace

void RegisterSystemFileCommands(ZyCommandProcessor& commands,
                                std::shared_ptr<VisualFileLoader> visual_files) {
  commands.RegisterHandler(u"LoadSystemFile", [visual_files](const CommandCall& call) {
    LoadSystemFile(call, *visual_files);
  });
}

}  // namespace zy
