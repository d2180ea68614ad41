// Reading and writing the start-up configuration file.
#include "app/autostart_config.hpp"

#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/text_file.hpp"

namespace zy {
namespace {

// There are seven labels: the title written once at the top, then one before each of the six
// values, so label i+1 precedes values[i].
constexpr const char16_t* kCommentLines[] = {
    u"//Dedicated client AutoStart Configuration", u"//width", u"//height", u"//depth",
    u"//use default ESC to quit", u"//fullscreen", u"//script to autoexecute"};

// Maps a 1-based line number to its line. Zero, or a number past the end, yields one shared empty
// string, so a short file parses with empty values instead of failing.
const std::u16string& LineOrEmpty(const std::vector<std::u16string>& lines, size_t number) {
  static const std::u16string empty;
  return number >= 1 && number <= lines.size() ? lines[number - 1] : empty;
}

// The result is empty when there is no per-user folder, which makes callers go straight to the
// current directory. A '/' is added only when the folder does not already end in a separator.
std::u16string UserFolderFile(const std::u16string& user_folder) {
  if (user_folder.empty()) return {};
  std::u16string path = user_folder;
  if (!EndsWithSeparator(path)) path += u'/';
  return path + kAutoStartCfgName;
}

bool HasLineBreak(const std::u16string& value) {
  return value.find_first_of(u"\r\n") != std::u16string::npos;
}

}  // namespace

StartupSettings ParseAutoStartCfg(const std::vector<std::u16string>& lines) {
  StartupSettings s;
  s.width = ToUnsigned(LineOrEmpty(lines, 3));
  s.height = ToUnsigned(LineOrEmpty(lines, 5));
  s.depth = ToUnsigned(LineOrEmpty(lines, 7));
  s.escapeQuits = ToFlag(LineOrEmpty(lines, 9));
  s.fullscreen = ToFlag(LineOrEmpty(lines, 11));
  s.startupScript = LineOrEmpty(lines, 13);
  return s;
}

// A per-user file that fails to open falls back to the current directory's file. The result is
// nullopt only when neither file opens.
std::optional<std::vector<std::u16string>> ReadAutoStartCfgLines(const std::u16string& user_folder) {
  if (const std::u16string in_user = UserFolderFile(user_folder); !in_user.empty()) {
    if (auto lines = ReadTextFileLines(ToHostPath(in_user))) return lines;
  }
  return ReadTextFileLines(ToHostPath(kAutoStartCfgName));
}

StartupSettings LoadStartupSettings(const std::u16string& user_folder) {
  const auto lines = ReadAutoStartCfgLines(user_folder);
  return lines ? ParseAutoStartCfg(*lines) : StartupSettings{};
}

// Every value is checked before any text is built, so a refused call writes neither file.
bool WriteAutoStartCfg(const std::u16string& user_folder, const std::array<std::u16string, 6>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (HasLineBreak(values[i])) {
      LogLineNumber(u"WriteAutoStartCfg refused a value with a line break, argument", long(i + 1));
      return false;
    }
  }
  // The text is built as 13 lines, each ending in a newline: the title, then a label/value pair
  // per setting.
  std::u16string text = std::u16string(kCommentLines[0]) + u"\n";
  for (size_t i = 0; i < values.size(); ++i) {
    text += kCommentLines[i + 1];
    text += u"\n";
    text += values[i];
    text += u"\n";
  }
  if (const std::u16string in_user = UserFolderFile(user_folder); !in_user.empty()) {
    if (WriteTextFile(ToHostPath(in_user), text)) return true;
  }
  return WriteTextFile(ToHostPath(kAutoStartCfgName), text);
}

}  // namespace zy
