// Text key hashing shared by the engine's keyed stores.
#include "script/key_hash.hpp"

#include "script/conversions.hpp"

namespace zy {
namespace {

bool AllDigits(std::u16string_view key) {
  for (char16_t c : key) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

uint32_t KeyHash(std::u16string_view key) {
  if (key.size() >= 2 && AllDigits(key)) return ToUnsigned(key);
  uint32_t h = 0;
  for (char16_t c : key) h = ((h * 2) + c) & 0xFFFF;
  return h;
}

}  // namespace zy
