// UTF-8 text files as lines of UTF-16. A line ends at a line feed, a carriage
// return, or a carriage return followed by a line feed; a leading UTF-8 byte
// order mark is skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

std::vector<std::u16string> SplitLines(std::u16string_view text);

// Reads a whole host file; nullopt when it cannot be opened.
std::optional<std::string> ReadHostFile(const std::string& host_path);

// Reads a UTF-8 text file (host path) into lines.
std::optional<std::vector<std::u16string>> ReadTextFileLines(const std::string& host_path);

// Writes (truncating) or appends UTF-8 text; false when the file cannot be opened.
bool WriteTextFile(const std::string& host_path, std::u16string_view text);
bool AppendTextFile(const std::string& host_path, std::u16string_view text);

}  // namespace zy
