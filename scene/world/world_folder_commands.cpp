// Handlers of ExportWldFolder and ImportWldFolder: the name check and the
// files here, the folder's objects and the import in world_folder.cpp.
#include "scene/world/world_folder_commands.hpp"

#include <optional>
#include <string>

#include "assets/asset_system.hpp"
#include "assets/file_io.hpp"
#include "platform/engine_folders.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "scene/world/world_file.hpp"
#include "scene/world/world_folder.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// The empty string stands for no per-user folder, both here and in the callers.
std::u16string FolderFileUserFolder(const WorldFolderContext& context) {
  return context.folders ? context.folders->user : std::u16string();
}

// A name that IsPlainFileName refuses is logged under the command's name, and the command does
// nothing.
bool FolderFileNameAllowed(const CommandCall& call) {
  if (IsPlainFileName(call.Arg(0))) return true;
  LogLinePair(std::u16string(call.Name()) + u" refused file name", call.Arg(0));
  return false;
}

// The objects are written under the world lock.
void ExportWldFolder(const WorldFolderContext& context, const CommandCall& call) {
  // Arguments are the file name, then the exact folder text.
  if (!call.RequireArgs(2) || !FolderFileNameAllowed(call)) return;
  const std::u16string user = FolderFileUserFolder(context);
  if (user.empty()) {
    LogLinePair(u"ExportWldFolder has no per-user folder to write", call.Arg(0));
    return;
  }
  ZyFileIO file;
  // The file is opened before the lock is taken, so a failed open never holds the world lock.
  if (!file.Open(nullptr, true, user + call.Arg(0), ZyFileIO::kWrite)) {
    LogLinePair(u"ExportWldFolder cannot open file", call.Arg(0));
    return;
  }
  // The hold lasts to the end of the function, so it covers gathering the folder's objects,
  // writing them and closing the file.
  std::optional<WorldGate::Hold> hold;
  if (context.gate) hold.emplace(*context.gate, WorldGate::Phase::kCommand);
  const bool written = WriteObjectList(file, FolderObjects(*context.world, call.Arg(1)));
  // Close runs even after a failed write, and either failure logs the same message.
  if (!file.Close() || !written) {
    LogLinePair(u"ExportWldFolder did not write the whole file", call.Arg(0));
  }
}

// The per-user folder first (a loose file), then the asset path.
bool OpenFolderFile(const WorldFolderContext& context, std::u16string_view name, ZyFileIO& file) {
  const std::u16string user = FolderFileUserFolder(context);
  // A loose per-user file wins over an asset of the same name. Without an asset system, only the
  // per-user folder is searched.
  if (!user.empty() && file.OpenStreamed(nullptr, user + std::u16string(name))) return true;
  if (!context.assets) return false;
  return file.OpenStreamed(context.assets->FileBin(),
                           context.assets->AssetPath() + std::u16string(name));
}

// The file is read before the world lock is taken.
void ImportWldFolder(const WorldFolderContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2) || !FolderFileNameAllowed(call)) return;
  ZyFileIO file;
  if (!OpenFolderFile(context, call.Arg(0), file)) {
    LogLinePair(u"ImportWldFolder cannot open file", call.Arg(0));
    return;
  }
  std::vector<std::unique_ptr<ZyWorldObject>> objects;
  // On failure, nothing is added and the lock is never taken, so the world is unchanged.
  if (!ReadObjectList(file, objects)) {
    LogLinePair(u"ImportWldFolder cannot read file, nothing imported", call.Arg(0));
    return;
  }
  // Closed before locking, so the world lock is never held during file reading.
  file.Close();
  std::optional<WorldGate::Hold> hold;
  if (context.gate) hold.emplace(*context.gate, WorldGate::Phase::kCommand);
  ImportFolderObjects(*context.world, std::move(objects), call.Arg(1));
}

}  // namespace

void RegisterWorldFolderCommands(ZyCommandProcessor& commands, WorldFolderContext context) {
  // Without a world, neither command is registered.
  if (!context.world) return;
  using Handler = void (*)(const WorldFolderContext&, const CommandCall&);
  const std::pair<const char16_t*, Handler> handlers[] = {
      {u"ExportWldFolder", ExportWldFolder},
      {u"ImportWldFolder", ImportWldFolder},
  };
  for (const auto& entry : handlers) {
    const Handler handler = entry.second;
    // Each lambda copies the context, which holds only pointers, so the world, folders, assets and
    // gate must outlive these handlers.
    commands.RegisterHandler(entry.first,
                             [context, handler](const CommandCall& call) { handler(context, call); });
  }
}

}  // namespace zy
