// Reading the driver's self-description: whether an extension is listed in
// the GL_EXTENSIONS text, and the context version from GL_VERSION.
#pragma once

#include <string_view>

namespace zy {

// True when `name` is one whole space-separated word of `list`: a listed
// name that only starts with `name` ("GL_ARB_foobar" for "GL_ARB_foo") does
// not count.
bool HasExtension(std::string_view list, std::string_view name);

// "4.5 (Compatibility Profile) Mesa 22.3.6" -> 45, "1.2" -> 12; 0 when the
// text does not start with major.minor.
int ParseGlVersion(std::string_view version);

}  // namespace zy
