// The system's OpenAL library, opened at run time. The name is
// kOpenAlLibraryName unless ZY_OPENAL_LIBRARY gives another bare file name
// (one holding a "/" is refused and the default is used).
#pragma once

#include <memory>
#include <string>

#include "audio/al_api.hpp"

namespace zy {

inline constexpr const char* kOpenAlLibraryName = "libopenal.so.1";
inline constexpr const char* kOpenAlLibraryVariable = "ZY_OPENAL_LIBRARY";

// The library name to open (logs a refused variable).
std::string OpenAlLibraryName();

// An opened library and its entry points; the library is closed with it.
class AlLibrary {
 public:
  virtual ~AlLibrary() = default;
  virtual const AlEntryPoints& Entries() const = 0;
};

// Opens the library and takes the 25 entry points; null (logged as
// "OPENAL ERROR:Failed to LoadLibrary <name>" or "OPENAL ERROR:Failed to
// retrieve '<entry>' function address") when that fails.
std::unique_ptr<AlLibrary> OpenSystemAlLibrary();

}  // namespace zy
