// The download commands.
#include "assets/download/download_commands.hpp"

#include "assets/asset_system.hpp"
#include "assets/download_manager.hpp"
#include "platform/log.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

void StreamContentCommand(ZyDownloadManager& downloads, const CommandCall& call) {
  // Too few arguments end the command here, before any streaming or address check.
  if (!call.RequireArgs(3)) return;
  if (!downloads.StreamingEnabled()) {
    LogLinePair(u"StreamContent Stream Request Ignored because streaming is not enabled:",
                call.Arg(0));
    return;
  }
  // The script gives a path relative to the manager's base address; argument 1 is passed as an
  // unsigned number, arguments 2 and 3 as text.
  const std::u16string address = downloads.BaseAddress() + call.Arg(0);
  if (!downloads.Start(address, call.Arg(2), call.Unsigned(1), call.Arg(3))) {
    LogLinePair(u"StreamContent StreamContent() failed:", address);
  }
}

void UrlPostCommand(ZyDownloadManager& downloads, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  // Passes 0 where StreamContent passes its unsigned argument, and no fourth argument.
  if (!downloads.Start(call.Arg(0), call.Arg(1), 0)) {
    LogLinePair(u"UrlPost StreamContent() failed:", call.Arg(0));
  }
}

void MoveUrlDataToBinCommand(ZyDownloadManager& downloads, AssetSystem& assets,
                             const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  // Checked before taking the data, so with no bin the download is not touched.
  ZyFileBin* bin = assets.FileBin();
  if (!bin) {
    LogLine(u"MoveUrlDataToBin bin system is not enabled(aborting):");
    return;
  }
  ByteBuffer data;
  // Only kTaken goes on to the bin; the other two results log and return.
  switch (downloads.TakeData(call.Arg(0), data)) {
    case ZyDownloadManager::TakeResult::kMissing:
      LogLinePair(u"MoveUrlDataToBin-cannot fine url object:", call.Arg(0));
      return;
    case ZyDownloadManager::TakeResult::kNotDone:
      LogLinePair(u"MoveUrlDataToBin GetData from URL failed:", call.Arg(0));
      return;
    case ZyDownloadManager::TakeResult::kTaken:
      break;
  }
  // The bin entry is named by the command's argument text; only a taken name is logged, other
  // results pass silently.
  if (bin->AddFromMemory(call.Arg(0), std::move(data)) == AddBinResult::kNameTaken) {
    LogLinePair(u"MoveUrlDataToBin AddBinFromMem() error:", call.Arg(0));
  }
}

void UrlProgressToDynCommand(ZyDownloadManager& downloads, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  // The percent is written into the dynamic value named by argument 1; an unknown name is only
  // logged.
  const int32_t percent = downloads.Percent(call.Arg(0));
  if (!call.Processor().DynValues().SetFromInt(call.Arg(1), percent)) {
    LogLinePair(u"UrlProgressToDyn setvalue cannot find id:", call.Arg(1));
  }
}

// SetUrlLimits(connect seconds, stall seconds, cap MB): each must be at least 1.
void SetUrlLimitsCommand(ZyDownloadManager& downloads, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  const int32_t connect = call.Int(0);
  const int32_t stall = call.Int(1);
  const int32_t cap_mb = call.Int(2);
  // Checked as signed values before the unsigned casts, so 0 or -5 are refused rather than turned
  // into huge limits; one bad value leaves all three unchanged.
  if (connect < 1 || stall < 1 || cap_mb < 1) {
    LogLinePair(u"SetUrlLimits needs whole numbers of at least 1, limits unchanged",
                call.Arg(0) + u"," + call.Arg(1) + u"," + call.Arg(2));
    return;
  }
  UrlLimits limits;
  limits.connectSeconds = static_cast<uint32_t>(connect);
  limits.stallSeconds = static_cast<uint32_t>(stall);
  // Decimal megabytes: 50 gives capBytes 50,000,000; widening to 64 bits first keeps the product
  // from overflowing.
  limits.capBytes = static_cast<uint64_t>(cap_mb) * 1000 * 1000;
  downloads.SetLimits(limits);
}

}  // namespace

// Each handler captures the manager and asset system by reference, so both must outlive every call
// made through the processor.
void RegisterDownloadCommands(ZyCommandProcessor& commands, ZyDownloadManager& downloads,
                              AssetSystem& assets) {
  commands.RegisterHandler(u"StreamContent", [&downloads](const CommandCall& call) {
    StreamContentCommand(downloads, call);
  });
  commands.RegisterHandler(u"UrlPost", [&downloads](const CommandCall& call) {
    UrlPostCommand(downloads, call);
  });
  commands.RegisterHandler(u"MoveUrlDataToBin", [&downloads, &assets](const CommandCall& call) {
    MoveUrlDataToBinCommand(downloads, assets, call);
  });
  commands.RegisterHandler(u"UrlProgressToDyn", [&downloads](const CommandCall& call) {
    UrlProgressToDynCommand(downloads, call);
  });
  commands.RegisterHandler(u"SetUrlLimits", [&downloads](const CommandCall& call) {
    SetUrlLimitsCommand(downloads, call);
  });
}

}  // namespace zy
