// Channel keys of the session table.
#include "server/channel_key.hpp"

namespace zy {
namespace {

// Non-digits map to 99, which is above every base, so parsing rejects them.
int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 99;
}

}  // namespace

std::optional<uint32_t> ParseUnsignedText(std::u16string_view text) {
  uint32_t base = 10;
  // A lone "0x" falls to the octal branch and fails on "x"; "0" alone stays decimal and gives 0.
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == u'0') {
    base = 8;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char16_t c : text) {
    const int digit = DigitValue(c);
    if (digit >= static_cast<int>(base)) return std::nullopt;
    value = value * base + static_cast<uint64_t>(digit);
    // Checked after each digit, so the uint64_t never wraps.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

uint32_t ChannelKey(std::u16string_view text) {
  if (auto number = ParseUnsignedText(text)) return *number;
  uint32_t h = 0;
  // Text that is not a number, such as "-1", is hashed: "ab" gives 97, then 98 + 2*97 = 292.
  for (char16_t unit : text) h = (unit + 2 * h) & 0xFFFF;
  return h;
}

}  // namespace zy
