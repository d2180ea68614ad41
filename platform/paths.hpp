// Host paths. Scripts and data were written on a case-insensitive system with
// backslashes ("Images\Logo.png"); this is the one place that turns such a
// path into a host path. The per-user folder is $XDG_DATA_HOME/Tarnis/
// (default ~/.local/share/Tarnis/).
#pragma once

#include <string>
#include <string_view>

namespace zy {

// Engine path -> host path: backslashes become "/"; when the exact path does
// not exist, each missing component is matched case-insensitively against
// its folder. Components with no match are kept as written, so the result
// also names files that are about to be created.
std::string ToHostPath(std::u16string_view engine_path);

// The per-user folder, ending in "/", or empty when no home can be found.
std::u16string UserFolderPath();

// Creates the folder and its parents (an existing one is fine).
bool CreateFolder(std::u16string_view engine_path);

// True when the path ends in "/" or "\".
bool EndsWithSeparator(std::u16string_view path);

// True when the text can be used as a plain file name inside a folder: not
// empty, no separators, not "." or "..", no control characters.
bool IsPlainFileName(std::u16string_view name);

// True when the path, taken relative to a folder, stays inside it: not
// empty, not absolute (no leading separator, no drive), every part between
// "/" or "\" a plain file name.
bool StaysBelowFolder(std::u16string_view relative);

}  // namespace zy
