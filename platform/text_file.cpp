// Line-oriented UTF-8 text file reading and writing.
#include "platform/text_file.hpp"

#include <cstdio>

#include "platform/text.hpp"

namespace zy {

// A lone "\r", a lone "\n" and "\r\n" each end one line; a final unterminated line is kept, a
// terminator at the very end adds no empty line; e.g. "a\r\n\nb" gives "a", "", "b".
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\n' || c == u'\r') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::optional<std::string> ReadHostFile(const std::string& host_path) {
  std::FILE* file = std::fopen(host_path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string data;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return data;
}

std::optional<std::vector<std::u16string>> ReadTextFileLines(const std::string& host_path) {
  auto data = ReadHostFile(host_path);
  if (!data) return std::nullopt;
  std::string_view bytes(*data);
  // Only the byte order mark is stripped; the rest is decoded as UTF-8 with bad sequences turned
  // into U+FFFD.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return SplitLines(Utf8ToUtf16(bytes));
}

namespace {
bool WriteWithMode(const std::string& host_path, std::u16string_view text, const char* mode) {
  std::FILE* file = std::fopen(host_path.c_str(), mode);
  if (!file) return false;
  const std::string utf8 = Utf16ToUtf8(text);
  const bool ok = std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
  // fclose flushes buffered bytes, so its result counts as well as fwrite's; the file is closed
  // even after a short write.
  return std::fclose(file) == 0 && ok;
}
}  // namespace

bool WriteTextFile(const std::string& host_path, std::u16string_view text) {
  return WriteWithMode(host_path, text, "wb");
}

bool AppendTextFile(const std::string& host_path, std::u16string_view text) {
  return WriteWithMode(host_path, text, "ab");
}

}  // namespace zy
