// AssetSystem: the asset-side state of the engine: the file bin, the asset
// path, streaming and the awaited bin, the current load batch and the file
// kind handlers. The engine owns it, steps it from the tick and cancels the
// batch first at shutdown; the asset commands act on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_kinds.hpp"
#include "assets/file_bin.hpp"
#include "assets/load_batch.hpp"

namespace zy {

class PendingTextures;

// Bytes received so far for a named download (the URL downloader, which
// starts the download when it has none of that name), or that the
// downloader gave up on that name after repeated failures.
struct DownloadProgress {
  DownloadProgress(uint32_t received = 0, bool gave_up = false)
      : bytes(received), givenUp(gave_up) {}
  uint32_t bytes;
  bool givenUp;
};
using DownloadProgressQuery = std::function<DownloadProgress(std::u16string_view name)>;

class AssetSystem {
 public:
  explicit AssetSystem(std::u16string asset_path);
  virtual ~AssetSystem();
  AssetSystem(const AssetSystem&) = delete;
  AssetSystem& operator=(const AssetSystem&) = delete;

  // The file bin; null until enabled. Enabling twice keeps the first.
  ZyFileBin* FileBin() { return m_fileBinActive ? m_fileBin.get() : nullptr; }
  const ZyFileBin* FileBin() const { return m_fileBinActive ? m_fileBin.get() : nullptr; }
  ZyFileBin& EnableFileBin();

  const std::u16string& AssetPath() const { return m_assetPath; }
  void SetAssetPath(std::u16string path) { m_assetPath = std::move(path); }
  bool StreamingEnabled() const { return m_streaming; }
  const std::u16string& StreamingPath() const { return m_streamingPath; }
  void EnableStreaming(std::u16string path);

  // A script file's lines through ZyFileIO: the file bin first, else the
  // loose file; lines end as in every other script file.
  std::optional<std::vector<std::u16string>> ReadScriptLines(std::u16string_view path) const;

  // Awaited bin: the completion script runs once a bin of that name exists.
  void AwaitBin(std::u16string name, std::u16string script, uint32_t expected_kb);
  const std::u16string& AwaitedBin() const { return m_awaited.name; }
  void SetDownloadProgressQuery(DownloadProgressQuery query) { m_downloadQuery = std::move(query); }
  // Tick step before the world lock: completion, or download progress text.
  void CheckAwaitedBin(const PostText& post, uint32_t game_ms, uint32_t real_ms);

  // False (logged) while a batch exists.
  bool StartLoadBatch(std::u16string per_tick, std::u16string completion,
                      std::vector<std::u16string> files);
  LoadBatch* CurrentBatch() { return m_batch.get(); }
  // Tick step before drawing; destroys the batch once it has completed.
  void StepLoadBatch(const PostText& post);
  // Cancels and joins the batch (shutdown).
  void CancelLoadBatch() { m_batch.reset(); }

  AssetKindTable& Kinds() { return m_kinds; }
  void SetPendingTextures(PendingTextures* textures) { m_textures = textures; }

 private:
  struct Awaited {
    std::u16string name;
    std::u16string script;
    uint32_t expectedKb = 0;
    uint32_t lastUpdateMs = 0;
  };
  void PostDownloadProgress(const PostText& post);

  std::u16string m_assetPath;
  std::unique_ptr<ZyFileBin> m_fileBin;
  std::atomic<bool> m_fileBinActive{false};  // read by the loader's worker
  bool m_streaming = false;
  std::u16string m_streamingPath;
  Awaited m_awaited;
  DownloadProgressQuery m_downloadQuery;
  AssetKindTable m_kinds;
  PendingTextures* m_textures = nullptr;
  std::unique_ptr<LoadBatch> m_batch;  // last: cancelled before the rest goes
};

}  // namespace zy
