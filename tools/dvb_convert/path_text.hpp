// A host path as engine text, for log lines.
#pragma once

#include <filesystem>
#include <string>

#include "platform/text.hpp"

namespace zy {

inline std::u16string PathText(const std::filesystem::path& file) {
  return Utf8ToUtf16(file.string());
}

}  // namespace zy
