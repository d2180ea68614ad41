// AutoStartCfg.txt: thirteen UTF-8 lines, a title, then comment and value
// lines alternating (width, height, depth, escape quits, fullscreen,
// start-up script). Read from the per-user folder first, then the current
// directory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zy {

struct StartupSettings {
  uint32_t width = 1024;  // 0: the mode is chosen automatically
  uint32_t height = 768;
  uint32_t depth = 32;
  bool escapeQuits = true;
  bool fullscreen = false;
  std::u16string startupScript;
};

inline constexpr char16_t kAutoStartCfgName[] = u"AutoStartCfg.txt";

// Value lines of a read file; a missing line reads as empty.
StartupSettings ParseAutoStartCfg(const std::vector<std::u16string>& lines);

// The lines of the first AutoStartCfg.txt that opens: the per-user folder's,
// then the current directory's.
std::optional<std::vector<std::u16string>> ReadAutoStartCfgLines(const std::u16string& user_folder);

// The settings from the file, or the defaults when there is none.
StartupSettings LoadStartupSettings(const std::u16string& user_folder);

// Writes the thirteen lines to the per-user folder's file, else to the
// current directory's. Values holding a line break are refused (they would
// add lines to the file); false when refused or nothing could be written.
bool WriteAutoStartCfg(const std::u16string& user_folder, const std::array<std::u16string, 6>& values);

}  // namespace zy
