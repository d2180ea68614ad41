// The swap interval of the current SDL OpenGL context (vertical sync).
#pragma once

namespace zy {

// True when the driver accepted the interval.
bool SdlSetSwapInterval(int interval);

}  // namespace zy
