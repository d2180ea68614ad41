// The handler table of the load batch: the subsystems that own a file kind
// (visual files, world files, sounds, images) register how to load it on the
// loader's worker and how to integrate the result on the main thread. A kind
// with no handler yet loads nothing, and its batch still completes.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zy {

class ZyFileIO;

// What a loader produced (a visual bundle, a world); handlers derive.
class AssetObject {
 public:
  virtual ~AssetObject() = default;
};

struct AssetLoadContext {
  std::u16string path;     // asset path + file name
  ZyFileIO* file;          // open for record kinds ("dvb", "zyx"); null for media kinds
  const std::atomic<bool>& cancel;  // set when the batch is destroyed early
  std::u16string_view name = {};    // the file as the batch was given it
};

struct LoadedAsset {
  std::u16string name;  // the file as the batch was given it
  std::u16string extension;
  std::unique_ptr<AssetObject> object;
};

struct AssetKindHandler {
  // Worker thread; may return null (nothing to integrate).
  std::function<std::unique_ptr<AssetObject>(const AssetLoadContext&)> load;
  // Main thread, when the batch completes.
  std::function<void(LoadedAsset&)> integrate;
};

// How the loader treats a file, by its extension (exact comparison).
enum class LoadCategory {
  kRecordFile,  // "dvb", "zyx": opened with ZyFileIO, then handed to the handler
  kMediaFile,   // "wav", "ogg", "jpg", "png": the handler gets the path
  kOther,       // nothing is loaded
};
LoadCategory LoadCategoryOf(std::u16string_view extension);

// The text after the last "." of a file name (empty when there is none).
std::u16string ExtensionOf(std::u16string_view name);

class AssetKindTable {
 public:
  void Register(std::u16string extension, AssetKindHandler handler);
  // A copy, so a registration while a batch runs cannot pull it away.
  std::optional<AssetKindHandler> Find(std::u16string_view extension) const;

 private:
  mutable std::mutex m_lock;
  std::unordered_map<std::u16string, AssetKindHandler> m_handlers;
};

}  // namespace zy
