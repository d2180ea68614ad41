// EnableBinFileLoading, FileToBin, SetAssetPath, SetStreamingPath, WaitOnBin,
// LoadAsychronous and GetAsyncLoadProgress: argument checks and log lines
// here, the work in AssetSystem.
#include "assets/asset_commands.hpp"

#include "assets/asset_system.hpp"
#include "platform/log.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

void FileToBin(AssetSystem& assets, const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  // Goes through EnableFileBin(), the same call EnableBinFileLoading makes, so the file is added
  // without a separate enabling command; a taken name or an unreadable file only logs.
  switch (assets.EnableFileBin().AddFromFile(call.Arg(0))) {
    case AddBinResult::kAdded:
      break;
    case AddBinResult::kNameTaken:
      LogLinePair(u"FileToBin AddBinFromFile() error:", call.Arg(0));
      break;
    case AddBinResult::kUnreadable:
      LogLinePair(u"FileToBin cannot read file:", call.Arg(0));
      break;
  }
}

// With streaming the script waits for the bin (the tick completes it) and
// the rest of this tick's queue is held back; without it the script runs now.
void WaitOnBin(AssetSystem& assets, const CommandCall& call) {
  if (!call.RequireArgsOld(3)) return;
  if (!assets.StreamingEnabled()) {
    // Argument 1 is the script to run once the bin arrives; without streaming it is posted at
    // once, and the wait with argument 2 is dropped.
    call.Processor().PostCommandText(call.Arg(1));
    LogLinePair(u"ProcessPendingCommands-CMD_WaitOnBin Wait on bin Request Ignored because "
                u"streaming is not enabled but script was still executed:",
                call.Arg(0));
    return;
  }
  // Argument 0 names the bin, argument 1 is the script, and argument 2 is an unsigned value passed
  // through to AwaitBin.
  assets.AwaitBin(call.Arg(0), call.Arg(1), call.Unsigned(2));
  call.Processor().SetSkipNext();
}

void LoadAsychronous(AssetSystem& assets, const CommandCall& call) {
  if (!call.RequireArgsOld(3)) return;
  // Every argument from index 2 onward is a file of the batch; arguments 0 and 1 are passed
  // through unchanged.
  std::vector<std::u16string> files(call.Args().begin() + 2, call.Args().end());
  assets.StartLoadBatch(call.Arg(0), call.Arg(1), std::move(files));
}

void GetAsyncLoadProgress(AssetSystem& assets, const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  const LoadBatch* batch = assets.CurrentBatch();
  // If no batch has been started yet, this is logged, and the dyn value keeps its old content.
  if (!batch) {
    LogLinePair(u"GetAsyncLoadProgress async batch not initialized:", call.Arg(0));
    return;
  }
  // Progress is written as an integer into the dyn value named by argument 0.
  if (!call.Processor().DynValues().SetFromInt(call.Arg(0), batch->Progress())) {
    LogLinePair(u"GetAsyncLoadProgress setvalue cannot find id:", call.Arg(0));
  }
}

}  // namespace

void RegisterAssetCommands(ZyCommandProcessor& commands, AssetSystem& assets) {
  // Every handler captures the asset system by reference, so it must stay alive as long as these
  // handlers can run.
  commands.RegisterHandler(u"EnableBinFileLoading",
                           [&assets](const CommandCall&) { assets.EnableFileBin(); });
  commands.RegisterHandler(u"FileToBin",
                           [&assets](const CommandCall& call) { FileToBin(assets, call); });
  // SetAssetPath and SetStreamingPath are forwarded directly after the argument check.
  commands.RegisterHandler(u"SetAssetPath", [&assets](const CommandCall& call) {
    if (call.RequireArgsOld(1)) assets.SetAssetPath(call.Arg(0));
  });
  commands.RegisterHandler(u"SetStreamingPath", [&assets](const CommandCall& call) {
    if (call.RequireArgsOld(1)) assets.EnableStreaming(call.Arg(0));
  });
  commands.RegisterHandler(u"WaitOnBin",
                           [&assets](const CommandCall& call) { WaitOnBin(assets, call); });
  commands.RegisterHandler(u"LoadAsychronous",
                           [&assets](const CommandCall& call) { LoadAsychronous(assets, call); });
  commands.RegisterHandler(u"GetAsyncLoadProgress", [&assets](const CommandCall& call) {
    GetAsyncLoadProgress(assets, call);
  });
}

}  // namespace zy
