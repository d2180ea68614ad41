// The worker's step for one file of a load batch: decides by the extension
// how the file is loaded, opens record files through ZyFileIO (file bin
// first), hands the file to the kind's handler and logs what the step did.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "assets/asset_kinds.hpp"

namespace zy {

class ZyFileBin;

struct LoadSources {
  std::u16string assetPath;  // prefixes every file of the batch
  // Asked per file, so a file bin enabled during a batch serves the next file.
  std::function<const ZyFileBin*()> fileBin;
  const AssetKindTable* kinds = nullptr;
};

// The loaded result of one file; null when there is nothing to integrate.
std::unique_ptr<AssetObject> LoadOneFile(const LoadSources& sources, std::u16string_view name,
                                         const std::atomic<bool>& cancel);

}  // namespace zy
