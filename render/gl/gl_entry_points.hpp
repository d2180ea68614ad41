// The optional entry points the engine looks for, in the order the probe
// logs the missing ones. An X11 context hands out an address for any name,
// so an entry point counts as found when the context's version or a listed
// extension provides it, the same rule libepoxy dispatches by.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zy {

struct GlEntryPoint {
  std::u16string_view logName;  // as the "<name> Not supported" line names it
  std::string_view extension;   // the extension that provides it, or empty
  int coreVersion = 0;          // the GL version that provides it (45 = 4.5), or 0
  bool swapControl = false;     // provided by the window system's swap control
};

std::span<const GlEntryPoint> GlEntryPoints();

struct GlDriverOffer {
  std::string_view extensions;  // the GL_EXTENSIONS text
  int version = 0;
  bool swapControl = false;
};

bool EntryPointFound(const GlEntryPoint& entry, const GlDriverOffer& offer);

}  // namespace zy
