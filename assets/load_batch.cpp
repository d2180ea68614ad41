// The load batch's worker loop and its main-thread completion step.
#include "assets/load_batch.hpp"

#include "assets/pending_textures.hpp"
#include "platform/log.hpp"

namespace zy {

// m_pending starts at the file count. Each FinishFile lowers it, whether or not that file produced
// an object, so reaching zero means every file was tried.
LoadBatch::LoadBatch(std::u16string per_tick_script, std::u16string completion_script,
                     std::vector<std::u16string> files, LoadSources sources)
    : m_perTickScript(std::move(per_tick_script)),
      m_completionScript(std::move(completion_script)),
      m_files(std::move(files)),
      m_sources(std::move(sources)),
      m_pending(static_cast<int>(m_files.size())) {}

// The worker is stopped and joined before any member goes, so LoadFiles never runs on a destroyed
// batch.
LoadBatch::~LoadBatch() { Cancel(); }

void LoadBatch::Start() { m_worker.Start(); }

void LoadBatch::Cancel() {
  // LoadFiles reads this flag between files, and each handler's load receives it, so a file in
  // progress can also stop early.
  m_cancel = true;
  m_worker.StopAndJoin();
}

// The +1 keeps the value below 100 once every file is done: 3 files all finished gives 3/4 x 100 =
// 75. The first check caps the result at 100 if the count ever passes files + 1.
int LoadBatch::Progress() const {
  std::lock_guard<std::mutex> lock(m_lock);
  const float files = static_cast<float>(m_files.size());
  const float finished = static_cast<float>(m_finished);
  if (finished > files + 1) return 100;
  return static_cast<int>(finished / (files + 1) * 100.0f);
}

int LoadBatch::PendingFiles() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_pending;
}

void LoadBatch::LoadFiles() {
  for (const std::u16string& name : m_files) {
    if (m_cancel) return;
    FinishFile(name, LoadOneFile(m_sources, name, m_cancel));
  }
}

// A null object is not kept but still counts as finished.
void LoadBatch::FinishFile(std::u16string_view name, std::unique_ptr<AssetObject> object) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (object) m_results.push_back({std::u16string(name), ExtensionOf(name), std::move(object)});
  --m_pending;
  ++m_finished;
}

bool LoadBatch::Step(const PostText& post, PendingTextures* textures) {
  // The per-tick script is posted on every step, including the one that completes.
  if (!m_perTickScript.empty()) post(m_perTickScript);
  if (PendingFiles() > 0) {
    // Textures of files already loaded are created while the rest load.
    if (textures && textures->PendingCount() > 0) textures->InitializeOne();
    return false;
  }
  if (!TexturePhaseDone(textures)) return false;
  Complete(post);
  return true;
}

// The count is taken on the first pass after the last file finished. Each later step creates one
// texture until PendingCount reports zero.
bool LoadBatch::TexturePhaseDone(PendingTextures* textures) {
  const int pending = textures ? textures->PendingCount() : 0;
  if (m_firstCompletionPass) {
    m_textureCount = static_cast<float>(pending);
    m_firstCompletionPass = false;
  }
  if (pending == 0) return true;
  // textures is non-null here, because a null pointer gives a pending count of zero.
  textures->InitializeOne();
  m_texturesInitialized += 1.0f;
  return false;
}

void LoadBatch::Complete(const PostText& post) {
  m_worker.Join();  // it has no file left; this only reaps the thread
  std::vector<LoadedAsset> results;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Results are taken under the lock and integrated outside it, so handlers run without holding
    // m_lock.
    results.swap(m_results);
  }
  for (LoadedAsset& asset : results) Integrate(asset, post);
  if (!m_completionScript.empty()) post(m_completionScript);
}

// A world file brings its companion script: same name, ".scp" extension,
// run shortly after the world is in place.
void LoadBatch::Integrate(LoadedAsset& asset, const PostText& post) {
  if (auto handler = m_sources.kinds ? m_sources.kinds->Find(asset.extension) : std::nullopt;
      handler && handler->integrate) {
    handler->integrate(asset);
  }
  if (asset.extension != u"zyx") return;
  LogLine(u"LoadSystemFile loaded:" + asset.name);
  // Example: "maps/town.zyx" gives the stem "maps/town" and posts
  // "RunCmd(RunStartupScript(maps/town.scp),10)".
  const std::u16string stem = asset.name.substr(0, asset.name.rfind(u'.'));
  post(u"RunCmd(RunStartupScript(" + stem + u".scp),10)");
}

}  // namespace zy
