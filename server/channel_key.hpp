// The key a session is filed under in a channel of the session table: a
// text that is a number (decimal, "0x" hexadecimal or leading-0 octal) is
// that number; any other text is the 16-bit hash h = 2h + unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zy {

uint32_t ChannelKey(std::u16string_view text);

// The whole text as an unsigned 32-bit number in one of those three forms;
// nullopt for anything else (empty, signs, trailing characters, overflow).
std::optional<uint32_t> ParseUnsignedText(std::u16string_view text);

}  // namespace zy
