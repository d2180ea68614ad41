// SDL answers -1 when the driver has no swap control.
#include "render/gl/sdl_swap_interval.hpp"

#include <SDL2/SDL_video.h>

namespace zy {

bool SdlSetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace zy
