// ZyMusic: the music player. One music file at a time plays, looping,
// through SDL2_mixer (any format it reads: Ogg, MP3, FLAC, WAV, MOD ...),
// apart from OpenAL. The mixer's audio device is opened on first use; a
// failure is logged once, and then music stays silent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zy {

class ZyMusicPlayer;

class ZyMusic {
 public:
  ZyMusic();
  virtual ~ZyMusic();
  ZyMusic(const ZyMusic&) = delete;
  ZyMusic& operator=(const ZyMusic&) = delete;

  std::u16string soundFolder;
  std::u16string userFolder;  // ends in a separator
  // A file's bytes from the active file bin: nullopt without a bin, no
  // bytes when the bin lacks the file.
  std::function<std::optional<std::vector<uint8_t>>(std::u16string_view name)> readFromBin;

  // PlayMusicFile: names stay inside the sounds folder (absolute paths and
  // ".." are refused with a log line).
  void Play(std::u16string_view name);
  void Stop();  // the current name is kept
  void Disable();
  void Enable();
  void Toggle();
  bool Enabled() const { return m_enabled; }
  bool Playing() const;
  const std::u16string& CurrentName() const { return m_current; }

 private:
  bool StartFile(const std::string& host_path);
  bool m_enabled = true;
  std::u16string m_current;
  std::unique_ptr<ZyMusicPlayer> m_player;
};

}  // namespace zy
