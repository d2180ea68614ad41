// A display mode as the host reports it.
#pragma once

#include <cstdint>

namespace zy {

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 0;  // bits per pixel: 32 for 8-bit channels in 4 bytes, else 16 or 24
};

}  // namespace zy
