// The key-name table.
#include "ui/input/key_names.hpp"

#include <array>
#include <utility>

#include "base/conversions.hpp"

namespace zy {
namespace {

struct KeyNameEntry {
  std::u16string_view name;
  int code;
};

// Mouse codes are kMouseBase plus the button, and Shift matches kShiftCode.
constexpr std::array<KeyNameEntry, 28> kKeyNameTable = {{
    {u"Left Arrow", 314}, {u"Up Arrow", 315}, {u"Right Arrow", 316}, {u"Down Arrow", 317},
    {u"F1", 340},         {u"F2", 341},       {u"F3", 342},          {u"F4", 343},
    {u"F5", 344},         {u"F6", 345},       {u"F7", 346},          {u"F8", 347},
    {u"F9", 348},         {u"F10", 349},      {u"F11", 350},         {u"F12", 351},
    {u"Left MS", 100000}, {u"Right MS", 100001}, {u"Mid MS", 100002}, {u"Return", 13},
    {u"Tab", 9},          {u"Space", 32},     {u"Ctrl", 308},        {u"Alt", 307},
    {u"Shift", 306},      {u"Add", 43},       {u"Minus", 45},        {u"escape", 27},
}};

// "escape" reads one way only: code 27 has no name of its own.
constexpr std::u16string_view kKeyNameOneWay = u"escape";

}  // namespace

// Table names match exactly and are case-sensitive, with the first match winning. Any other name
// uses only its first character, so "Wx" gives 87.
int KeyNameToCode(std::u16string_view name) {
  if (name.empty()) return 0;
  if (name[0] == u'-') return ToInt(name);
  for (const KeyNameEntry& entry : kKeyNameTable) {
    if (entry.name == name) return entry.code;
  }
  return static_cast<int>(name[0]);
}

std::u16string KeyCodeToName(int code) {
  for (const KeyNameEntry& entry : kKeyNameTable) {
    // Code 27 skips "escape" and comes back as the single character 27.
    if (entry.code == code && entry.name != kKeyNameOneWay) return std::u16string(entry.name);
  }
  // Codes without a name become one character of that code.
  return std::u16string(1, static_cast<char16_t>(code));
}

}  // namespace zy
