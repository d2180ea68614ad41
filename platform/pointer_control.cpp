// The system pointer through SDL.
#include "platform/pointer_control.hpp"

#include <SDL2/SDL.h>

namespace zy {

void SdlPointerControl::Confine(bool on) {
  // SDL_GL_GetCurrentWindow finds the window of the calling thread's current GL context; without
  // one nothing happens.
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
    SDL_SetWindowGrab(window, on ? SDL_TRUE : SDL_FALSE);
  }
}

void SdlPointerControl::Warp(int x, int y) {
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_WarpMouseInWindow(window, x, y);
}

// Cursor visibility is global in SDL and needs no window.
void SdlPointerControl::Show(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace zy
