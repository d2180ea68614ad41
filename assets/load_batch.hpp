// LoadBatch: one LoadAsychronous request. A single owned worker loads the
// files one at a time in the order given; the main thread steps the batch
// once per tick (per-tick script, pending textures one per tick, then the
// results and the completion script). Destroying the batch cancels the
// worker and joins it, so nothing runs on after its batch is gone.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_kinds.hpp"
#include "assets/file_loader.hpp"
#include "platform/thread.hpp"

namespace zy {

class PendingTextures;

using PostText = std::function<void(std::u16string_view text)>;

class LoadBatch {
 public:
  LoadBatch(std::u16string per_tick_script, std::u16string completion_script,
            std::vector<std::u16string> files, LoadSources sources);
  virtual ~LoadBatch();
  LoadBatch(const LoadBatch&) = delete;
  LoadBatch& operator=(const LoadBatch&) = delete;

  void Start();
  // Sets the cancel flag and waits for the worker to return.
  void Cancel();

  // Percent: finished / (files + 1) x 100, truncated; below 100 while the
  // batch exists, so scripts learn of completion from the completion script.
  int Progress() const;
  int PendingFiles() const;

  // One main-thread step. True when the batch has completed (results
  // integrated, completion script queued); its owner then destroys it.
  // `textures` may be null (no texture loader).
  bool Step(const PostText& post, PendingTextures* textures);

  // The GL phase: textures waiting when the last file finished, and how
  // many of them the steps have created since.
  float TextureCount() const { return m_textureCount; }
  float TexturesInitialized() const { return m_texturesInitialized; }

 private:
  class Worker : public ZyThread {
   public:
    explicit Worker(LoadBatch& batch) : m_batch(batch) {}
    ~Worker() override { StopAndJoin(); }

   protected:
    void Run() override { m_batch.LoadFiles(); }

   private:
    LoadBatch& m_batch;
  };

  void LoadFiles();
  void FinishFile(std::u16string_view name, std::unique_ptr<AssetObject> object);
  bool TexturePhaseDone(PendingTextures* textures);
  void Complete(const PostText& post);
  void Integrate(LoadedAsset& asset, const PostText& post);

  const std::u16string m_perTickScript;
  const std::u16string m_completionScript;
  const std::vector<std::u16string> m_files;
  const LoadSources m_sources;
  std::atomic<bool> m_cancel{false};

  mutable std::mutex m_lock;  // counters and results
  int m_pending = 0;
  int m_finished = 0;
  std::vector<LoadedAsset> m_results;

  // Main thread only: the GL phase.
  bool m_firstCompletionPass = true;
  float m_textureCount = 0;
  float m_texturesInitialized = 0;

  Worker m_worker{*this};  // last: joined before the members above go
};

}  // namespace zy
