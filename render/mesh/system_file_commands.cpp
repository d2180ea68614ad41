// The LoadSystemFile handler: the extension picks the loader.
#include "render/mesh/system_file_commands.hpp"

#include "assets/asset_kinds.hpp"
#include "platform/log.hpp"
#include "render/mesh/visual_file_loader.hpp"
#include "render/world/world_file_loader.hpp"
#include "scene/particles/particle_file_loader.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// A second argument of 1 empties the visual database first (visual files).
void LoadSystemFile(const CommandCall& call, VisualFileLoader& visual_files,
                    WorldFileLoader& world_files, ParticleFileLoader* particle_files) {
  // With no argument the handler returns before reading any name.
  if (!call.RequireArgs(1)) return;
  const std::u16string& name = call.Arg(0);
  // The comparisons below are exact, e.g. "town.zyx" goes to the world loader and "fx.psy" to the
  // particle loader.
  const std::u16string extension = ExtensionOf(name);
  if (extension == u"dvb") {
    // The database is emptied only for a second argument of exactly 1: LoadSystemFile("a.dvb", 2)
    // adds without replacing, and one argument never replaces.
    visual_files.LoadSystemFile(name, call.Count() >= 2 && call.Int(1) == 1);
    return;
  }
  if (extension == u"zyx") {
    world_files.LoadSystemFile(name);
    return;
  }
  // A ".psy" file with no particle loader falls through to the same log line as an unknown
  // extension.
  if (extension == u"psy" && particle_files) {
    particle_files->LoadSystemFile(name);
    return;
  }
  LogLinePair(u"LoadSystemFile cannot load this kind of file yet", name);
}

}  // namespace

void RegisterSystemFileCommands(ZyCommandProcessor& commands,
                                std::shared_ptr<VisualFileLoader> visual_files,
                                std::shared_ptr<WorldFileLoader> world_files,
                                std::shared_ptr<ParticleFileLoader> particle_files) {
  // The lambda copies all three shared pointers, so the loaders live as long as the handler; the
  // particle one may be null and is passed as a raw pointer.
  commands.RegisterHandler(u"LoadSystemFile",
                           [visual_files, world_files, particle_files](const CommandCall& call) {
                             LoadSystemFile(call, *visual_files, *world_files, particle_files.get());
                           });
}

}  // namespace zy
