// File bin, awaited bin, script reading and the load batch's life.
#include "assets/asset_system.hpp"

#include <string>

#include "assets/file_io.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "platform/text_file.hpp"

namespace zy {

// The file bin exists from construction so EnableFileBin can hand out a reference, but FileBin()
// reports null until it is enabled.
AssetSystem::AssetSystem(std::u16string asset_path)
    : m_assetPath(std::move(asset_path)), m_fileBin(std::make_unique<ZyFileBin>()) {}

// The batch goes first: its worker reads the file bin and the handlers.
AssetSystem::~AssetSystem() { m_batch.reset(); }

ZyFileBin& AssetSystem::EnableFileBin() {
  // The flag is atomic because the load batch worker reads it through FileBin(); a second call
  // only sets it again, so the same bin and its contents stay.
  m_fileBinActive = true;
  return *m_fileBin;
}

void AssetSystem::EnableStreaming(std::u16string path) {
  m_streamingPath = std::move(path);
  m_streaming = true;
}

std::optional<std::vector<std::u16string>> AssetSystem::ReadScriptLines(
    std::u16string_view path) const {
  ZyFileIO file;
  if (!file.Open(FileBin(), false, path, ZyFileIO::kRead)) return std::nullopt;
  const auto bytes = file.ReadWhole();
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A UTF-8 byte order mark would otherwise become a stray first character of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return SplitLines(Utf8ToUtf16(text));
}

void AssetSystem::AwaitBin(std::u16string name, std::u16string script, uint32_t expected_kb) {
  // Replaces any earlier wait; lastUpdateMs starts at zero, so the first progress text goes out on
  // the first check more than 50 ms past that zero mark.
  m_awaited = {std::move(name), std::move(script), expected_kb, 0};
}

void AssetSystem::CheckAwaitedBin(const PostText& post, uint32_t game_ms, uint32_t real_ms) {
  const ZyFileBin* bin = FileBin();
  if (!bin || m_awaited.name.empty()) return;
  if (bin->Contains(m_awaited.name)) {
    // Clearing the name before posting makes the completion script run once: the next call returns
    // at the empty-name check.
    m_awaited.name.clear();
    if (!m_awaited.script.empty()) post(m_awaited.script);
    post(u"UISetText(UI_PROGRESSGLOBAL,Complete) TurnMenuOff(UI_PROGRESSGLOBAL)");
    return;
  }
  if (ElapsedMs(game_ms, m_awaited.lastUpdateMs) > 50) {
    PostDownloadProgress(post);
    m_awaited.lastUpdateMs = real_ms;
  }
}

// Until the URL downloader answers the query there is no progress to show.
void AssetSystem::PostDownloadProgress(const PostText& post) {
  if (!m_downloadQuery) return;
  const DownloadProgress progress = m_downloadQuery(m_awaited.name);
  // A given-up download ends the wait for good: the name is cleared and the progress menu turned
  // off, and the completion script never runs.
  if (progress.givenUp) {
    LogLinePair(u"WaitOnBin gave up, the download failed repeatedly", m_awaited.name);
    m_awaited.name.clear();
    post(u"TurnMenuOff(UI_PROGRESSGLOBAL)");
    return;
  }
  // Decimal kilobytes: 2,500,000 bytes are 2500 KB; with expectedKb 10000 that shows
  // "Buffering:,25,%", and with expectedKb 0 "KB Downloaded:,2500".
  const uint32_t kb = progress.bytes / 1000;
  std::u16string shown;
  if (m_awaited.expectedKb == 0) {
    shown = u"KB Downloaded:," + FormatInt(kb);
  } else {
    const double percent = static_cast<double>(kb) / m_awaited.expectedKb * 100.0;
    shown = u"Buffering:," + FormatInt(static_cast<long long>(percent)) + u",%";
  }
  post(u"TurnMenuOn(UI_PROGRESSGLOBAL) UISetText(UI_PROGRESSGLOBAL," + shown +
       u") UISetPosition(UI_PROGRESSGLOBAL,BOTTOMRIGHT,0)");
}

bool AssetSystem::StartLoadBatch(std::u16string per_tick, std::u16string completion,
                                 std::vector<std::u16string> files) {
  // Only one batch may exist; it stays until StepLoadBatch sees it complete or CancelLoadBatch
  // destroys it.
  if (m_batch) {
    LogLinePair(u"LoadAsychronous refused, a load batch is still running",
                files.empty() ? std::u16string() : files.front());
    return false;
  }
  // The lambda asks FileBin() on each call, so a bin enabled after the batch starts is still seen
  // by its worker.
  LoadSources sources{m_assetPath, [this] { return FileBin(); }, &m_kinds};
  m_batch = std::make_unique<LoadBatch>(std::move(per_tick), std::move(completion),
                                        std::move(files), std::move(sources));
  m_batch->Start();
  return true;
}

void AssetSystem::StepLoadBatch(const PostText& post) {
  // Step returns true once the batch has completed; resetting then frees the slot for the next
  // StartLoadBatch.
  if (m_batch && m_batch->Step(post, m_textures)) m_batch.reset();
}

}  // namespace zy
