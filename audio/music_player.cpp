// Music through SDL2_mixer.
#include "audio/music_player.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {

// Music is stopped and freed before the mixer and the SDL audio subsystem are closed. They close
// in the reverse of the order OpenDevice opened them.
ZyMusicPlayer::~ZyMusicPlayer() {
  Stop();
  if (m_opened) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool ZyMusicPlayer::OpenDevice() {
  if (m_opened) return true;
  // After one failure, open is never tried again, so the error is logged only once.
  if (m_openFailed) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    m_openFailed = true;
    LogLinePair(u"Music player cannot open audio", Utf8ToUtf16(SDL_GetError()));
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_MOD);
  // Opens the device at 44100 Hz, default sample format, two channels, with 2048-sample chunks.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    m_openFailed = true;
    LogLinePair(u"Music player cannot open audio", Utf8ToUtf16(Mix_GetError()));
    // This undoes Mix_Init and the subsystem start, so a failed open leaves nothing open.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m_opened = true;
  return true;
}

bool ZyMusicPlayer::PlayLooping(const std::string& host_path) {
  if (!OpenDevice()) return false;
  // Any earlier music is halted and freed before the new file is loaded.
  Stop();
  m_music = Mix_LoadMUS(host_path.c_str());
  if (!m_music) {
    LogLinePair(u"PlayStreamingFile cannot play file", Utf8ToUtf16(Mix_GetError()));
    return false;
  }
  // A loop count of -1 makes the music repeat until it is halted.
  if (Mix_PlayMusic(m_music, -1) != 0) {
    LogLinePair(u"PlayStreamingFile cannot play file", Utf8ToUtf16(Mix_GetError()));
    Stop();
    return false;
  }
  return true;
}

void ZyMusicPlayer::Stop() {
  if (!m_music) return;
  // Playback is halted before the music is freed.
  Mix_HaltMusic();
  Mix_FreeMusic(m_music);
  m_music = nullptr;
}

}  // namespace zy
