// The music commands' behaviour: names, the file bin copy, enable/disable.
#include "audio/music.hpp"

#include <cstdio>
#include <filesystem>

#include "audio/music_player.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"

namespace zy {

namespace {

// The error_code overload reports a failure through `error` instead of throwing, so a missing or
// unreadable path gives false.
bool MusicFileOpens(const std::string& host_path) {
  std::error_code error;
  return std::filesystem::is_regular_file(host_path, error);
}

bool WriteMusicCopy(const std::string& host_path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  // A failure to create the folders is ignored here; fopen below then fails and reports it.
  std::filesystem::create_directories(std::filesystem::path(host_path).parent_path(), error);
  std::FILE* out = std::fopen(host_path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The copy counts as written only when every byte went out and the close succeeded.
  return std::fclose(out) == 0 && written;
}

}  // namespace

ZyMusic::ZyMusic() = default;
ZyMusic::~ZyMusic() = default;

// This is false before anything has been played, because the player is created lazily.
bool ZyMusic::Playing() const { return m_player && m_player->Playing(); }

bool ZyMusic::StartFile(const std::string& host_path) {
  // The player, and with it the SDL audio device, is created on the first file played.
  if (!m_player) m_player = std::make_unique<ZyMusicPlayer>();
  return m_player->PlayLooping(host_path);
}

void ZyMusic::Play(std::u16string_view name) {
  // While music is disabled a request is dropped, and the current name is left unchanged.
  if (!m_enabled) return;
  if (!StaysBelowFolder(name)) {
    LogLinePair(u"PlayMusicFile refused the file name (a path below the sounds folder)", name);
    return;
  }
  // The name is kept before the file checks, so Enable retries it later even if this attempt
  // fails.
  m_current = std::u16string(name);
  const std::u16string path = soundFolder + m_current;
  const std::string host = ToHostPath(path);
  if (MusicFileOpens(host)) {
    LogLinePair(u"PlayStreamingFile file", path);
    StartFile(host);
    return;
  }
  // Without a file bin the reader gives nothing; a bin without the file
  // gives no bytes.
  const std::optional<std::vector<uint8_t>> bytes =
      readFromBin ? readFromBin(m_current) : std::nullopt;
  if (!bytes) {
    LogLinePair(u"PlayStreamingFile cannot open file", path);
    return;
  }
  const std::u16string target = userFolder + m_current;
  LogLinePair(u"Generate streaming file", target);
  if (bytes->empty()) {
    LogLinePair(u"PlayStreamingFile GetFileData Failed", target);
    return;
  }
  const std::string host_target = ToHostPath(target);
  if (!WriteMusicCopy(host_target, *bytes)) {
    LogLinePair(u"PlayStreamingFile cannot write file", target);
    return;
  }
  LogLinePair(u"PlayStreamingFile file", target);
  StartFile(host_target);
}

void ZyMusic::Stop() {
  if (m_player) m_player->Stop();
}

void ZyMusic::Disable() {
  // The current name is kept, so a later Enable can start it again.
  if (m_enabled) Stop();
  m_enabled = false;
}

void ZyMusic::Enable() {
  if (!m_enabled && !m_current.empty()) {
    // The flag is set before Play, because Play returns at once while music is disabled. The name
    // is copied because Play reassigns m_current.
    m_enabled = true;
    const std::u16string name = m_current;
    Play(name);
    return;
  }
  m_enabled = true;
}

void ZyMusic::Toggle() {
  if (m_enabled) {
    Disable();
  } else {
    Enable();
  }
}

}  // namespace zy
