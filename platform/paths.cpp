// Path mapping with a case-insensitive fallback, and the per-user folder.
#include "platform/paths.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/text.hpp"

namespace zy {
namespace fs = std::filesystem;
namespace {

// Folds ASCII letters only; bytes of multi-byte UTF-8 characters pass unchanged, so non-ASCII
// names must match exactly.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// symlink_status does not follow links, so a dangling link still counts as existing; any error
// counts as absent.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec)) && !ec;
}

// Finds an entry of `folder` whose name equals `name` ignoring ASCII case.
bool FindIgnoringCase(const fs::path& folder, const std::string& name, fs::path& found) {
  std::error_code ec;
  // An empty folder is searched as the current directory, and the found path then stays relative
  // because an empty folder joined with a name is just the name.
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return false;
  // When several entries differ only in case, the first one the directory listing yields wins.
  for (const auto& entry : it) {
    const std::string candidate = entry.path().filename().string();
    if (EqualsIgnoreCase(candidate, name)) {
      found = folder / candidate;
      return true;
    }
  }
  return false;
}

std::string SlashPath(std::u16string_view engine_path) {
  std::string path = Utf16ToUtf8(engine_path);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace

std::string ToHostPath(std::u16string_view engine_path) {
  const std::string path = SlashPath(engine_path);
  // An empty path, or one that exists exactly, is returned with only its separators changed.
  if (path.empty() || Exists(path)) return path;

  // The path is rebuilt one component at a time; the split drops a leading '/', so the root is
  // restored here.
  fs::path result = path[0] == '/' ? fs::path("/") : fs::path();
  bool still_matching = true;
  size_t start = 0;
  // The <= lets the part after the last '/' be taken; empty parts from "//" or a trailing '/' are
  // skipped.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    fs::path next = result / part;
    // After one component has no match, nothing below it can exist, so later parts are appended as
    // written without searching; e.g. "data/NEW/File.txt" with only "Data" present gives
    // "Data/NEW/File.txt".
    if (still_matching && !Exists(next)) {
      fs::path found;
      if (FindIgnoringCase(result, part, found)) {
        next = found;
      } else {
        still_matching = false;
      }
    }
    result = next;
  }
  std::string host = result.string();
  // The split drops a trailing separator, so it is put back and callers can still tell a folder
  // path.
  if (path.back() == '/' && (host.empty() || host.back() != '/')) host += '/';
  return host;
}

std::u16string UserFolderPath() {
  std::string base;
  // XDG_DATA_HOME counts only when absolute; otherwise HOME is used, and with neither the empty
  // result means no user folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0]) {
    base = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  if (base.back() != '/') base += '/';
  return Utf8ToUtf16(base + "Tarnis/");
}

bool CreateFolder(std::u16string_view engine_path) {
  std::error_code ec;
  const std::string host = ToHostPath(engine_path);
  // The creation error is ignored: success is judged by whether a folder exists afterwards, so an
  // existing folder succeeds.
  fs::create_directories(host, ec);
  return fs::is_directory(host, ec);
}

bool EndsWithSeparator(std::u16string_view path) {
  return !path.empty() && (path.back() == u'/' || path.back() == u'\\');
}

bool IsPlainFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    // The colon rejects drive prefixes such as "C:", and every control character below 0x20 is
    // rejected too.
    if (c == u'/' || c == u'\\' || c < 0x20 || c == u':') return false;
  }
  return true;
}

bool StaysBelowFolder(std::u16string_view relative) {
  if (relative.empty()) return false;
  size_t start = 0;
  // Each part between separators must be plain, so a leading, doubled or trailing separator yields
  // an empty part and fails; e.g. "a/../b" fails at "..".
  while (start <= relative.size()) {
    size_t end = relative.find_first_of(u"/\\", start);
    if (end == std::u16string_view::npos) end = relative.size();
    if (!IsPlainFileName(relative.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace zy
