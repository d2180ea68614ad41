// Text key hashing shared by the engine's keyed stores.
#include "base/key_hash.hpp"

#include "base/conversions.hpp"

namespace zy {
namespace {

bool AllDigits(std::u16string_view key) {
  for (char16_t c : key) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

namespace {

uint32_t TextHash(std::u16string_view key) {
  uint32_t h = 0;
  // Masking each step keeps h below 65536: "ab" gives 97, then 97*2+98 = 292.
  for (char16_t c : key) h = ((h * 2) + c) & 0xFFFF;
  return h;
}

bool AllHexDigits(std::u16string_view key) {
  for (char16_t c : key) {
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace

uint32_t IndexedKeyHash(std::u16string_view key) {
  // Unlike KeyHash, a single digit counts and this loop reads the digits, so "7" gives 7 and "012"
  // gives 12.
  if (!key.empty() && AllDigits(key)) {
    uint32_t value = 0;
    for (char16_t c : key) value = value * 10 + (c - u'0');  // wraps like a 32-bit number
    return value;
  }
  if (key.size() > 2 && key[0] == u'0' && (key[1] == u'x' || key[1] == u'X') &&
      AllHexDigits(key.substr(2))) {
    return ToUnsigned(key);
  }
  return TextHash(key);
}

uint32_t KeyHash(std::u16string_view key) {
  // A one-digit key goes to TextHash, so "7" gives 55. ToUnsigned reads a leading 0 as octal, so
  // "012" gives 10.
  if (key.size() >= 2 && AllDigits(key)) return ToUnsigned(key);
  return TextHash(key);
}

}  // namespace zy
