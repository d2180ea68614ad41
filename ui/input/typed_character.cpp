// The key -> character table of the typed text.
#include "ui/input/typed_character.hpp"

#include <array>
#include <string_view>

namespace zy {
namespace {

struct TypedPair {
  int code;
  char16_t plain;
  char16_t shifted;
};

// Punctuation by the OEM key codes (and the few character codes that mean
// the same key).
constexpr std::array<TypedPair, 15> kTypedPunctuation = {{
    {222, u'\'', u'"'}, {188, u',', u'<'}, {189, u'-', u'_'}, {190, u'.', u'>'},
    {47, u'/', u'?'},   {191, u'/', u'?'}, {59, u';', u':'},  {186, u';', u':'},
    {61, u'=', u'+'},   {187, u'=', u'+'}, {219, u'[', u'{'}, {220, u'\\', u'|'},
    {221, u']', u'}'},  {126, u'~', u'`'}, {192, u'~', u'`'},
}};

constexpr std::u16string_view kTypedShiftedDigits = u")!@#$%^&*(";
constexpr std::u16string_view kTypedKeypadSigns{u"*+\0-./", 6};  // 106 ... 111

bool TypesNothing(int code) {
  if (code <= 0 || code > 0xFFFF) return true;
  if (code >= 8 && code <= 27 && code != 9 && code != 13) return true;  // Backspace ... Escape
  if (code >= 33 && code <= 46) return true;     // page, end, home, arrows, print, insert, delete
  if (code >= 91 && code <= 95) return true;     // system keys, applications, sleep
  if (code >= 112 && code <= 135) return true;   // F1 ... F24
  if (code == 144 || code == 145) return true;   // Num Lock, Scroll Lock
  if (code >= 160 && code <= 165) return true;   // left and right Shift, Control, Alt
  if (code >= 306 && code <= 317) return true;   // translated Shift ... Caps Lock, arrows
  return code >= 340 && code <= 351;             // translated F1 ... F12
}

}  // namespace

char16_t TypedCharacter(int code, bool shift, bool caps_lock) {
  if (TypesNothing(code)) return 0;
  if (code >= 65 && code <= 90) {
    return static_cast<char16_t>(shift || caps_lock ? code : code + 32);
  }
  if (code >= 48 && code <= 57) {
    return shift ? kTypedShiftedDigits[size_t(code - 48)] : static_cast<char16_t>(code);
  }
  if (code >= 96 && code <= 105) return static_cast<char16_t>(u'0' + (code - 96));
  if (code >= 106 && code <= 111) return kTypedKeypadSigns[size_t(code - 106)];
  for (const TypedPair& pair : kTypedPunctuation) {
    if (pair.code == code) return shift ? pair.shifted : pair.plain;
  }
  return static_cast<char16_t>(code);
}

}  // namespace zy
