// Key names of scripts and the key codes they stand for.
#pragma once

#include <string>
#include <string_view>

namespace zy {

// "" -> 0; a name starting with "-" -> that decimal number; a name of the
// table ("Left Arrow", "F1", "Left MS", "Ctrl", "escape" ...) -> its code;
// any other name -> the code of its first character ("W" 87, "w" 119).
int KeyNameToCode(std::u16string_view name);
// The table read backwards (without "escape"); any other code -> the one
// character of that code.
std::u16string KeyCodeToName(int code);

}  // namespace zy
