// One file of a load batch, on the loader's worker.
#include "assets/file_loader.hpp"

#include "assets/file_io.hpp"
#include "platform/log.hpp"

namespace zy {
namespace {

// Opens the file streamed, asking for the file bin at this moment. An open failure is logged and
// returns null before the handler is checked, so a missing file is reported even for a kind with
// no handler.
std::unique_ptr<AssetObject> LoadRecordFile(const std::optional<AssetKindHandler>& handler,
                                            const LoadSources& sources, const std::u16string& path,
                                            std::u16string_view name,
                                            const std::atomic<bool>& cancel) {
  ZyFileIO file;
  // With no fileBin callback set, the bin is null.
  const ZyFileBin* bin = sources.fileBin ? sources.fileBin() : nullptr;
  // Streamed: record files run to tens of megabytes.
  if (!file.OpenStreamed(bin, path)) {
    LogLinePair(u"Threaded Loader cannot find file:", path);
    return nullptr;
  }
  // The file opened, but there is no handler or no load function, so there is nothing to produce.
  if (!handler || !handler->load) return nullptr;
  return handler->load({path, &file, cancel, name});
}

// Media files get no opened file: the handler is given a null file and only the path. "Async
// complete" is logged whether or not an object came back.
std::unique_ptr<AssetObject> LoadMediaFile(const std::optional<AssetKindHandler>& handler,
                                           const std::u16string& path, std::u16string_view name,
                                           const std::atomic<bool>& cancel) {
  std::unique_ptr<AssetObject> object;
  if (handler && handler->load) object = handler->load({path, nullptr, cancel, name});
  LogLinePair(u"Async complete:", path);
  return object;
}

}  // namespace

// Unknown kinds give null without touching the disk. The path is a plain concatenation: assetPath
// u"data/" with name u"a.zyx" gives u"data/a.zyx", with no separator added. A handler is looked up
// only when a kind table is set.
std::unique_ptr<AssetObject> LoadOneFile(const LoadSources& sources, std::u16string_view name,
                                         const std::atomic<bool>& cancel) {
  const std::u16string extension = ExtensionOf(name);
  const LoadCategory category = LoadCategoryOf(extension);
  if (category == LoadCategory::kOther) return nullptr;
  const std::u16string path = sources.assetPath + std::u16string(name);
  std::optional<AssetKindHandler> handler;
  if (sources.kinds) handler = sources.kinds->Find(extension);
  if (category == LoadCategory::kRecordFile) {
    return LoadRecordFile(handler, sources, path, name, cancel);
  }
  return LoadMediaFile(handler, path, name, cancel);
}

}  // namespace zy
