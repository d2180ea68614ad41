// The SDL2_mixer side of the music player: the audio device (opened on
// first use) and the one playing music.
#pragma once

#include <string>

struct _Mix_Music;

namespace zy {

class ZyMusicPlayer {
 public:
  ZyMusicPlayer() = default;
  virtual ~ZyMusicPlayer();
  ZyMusicPlayer(const ZyMusicPlayer&) = delete;
  ZyMusicPlayer& operator=(const ZyMusicPlayer&) = delete;

  // Loads and plays the file, looping; false (logged) on failure.
  bool PlayLooping(const std::string& host_path);
  void Stop();
  bool Playing() const { return m_music != nullptr; }

 private:
  bool OpenDevice();
  bool m_opened = false;
  bool m_openFailed = false;  // logged once
  _Mix_Music* m_music = nullptr;
};

}  // namespace zy
