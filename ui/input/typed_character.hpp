// The character a key types into the typed text, from the key's code as
// the window reports it (before its own code translations).
#pragma once

namespace zy {

// 0 when the key types nothing: navigation, editing and function keys,
// Control, Alt, Shift, the system and lock keys, Escape and Backspace.
// Letters are upper case with Shift or Caps Lock; keypad keys type their
// digit or sign.
char16_t TypedCharacter(int code, bool shift, bool caps_lock);

}  // namespace zy
