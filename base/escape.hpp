// Escape tokens: the seven characters the command grammar uses, written as
// bracketed tokens inside argument values.
#pragma once

#include <string>
#include <string_view>

namespace zy {

// ' " , ( ) @ &  ->  [HY] [QT] [CM] [LB] [RB] [AT] [AM]
std::u16string EscapeEncode(std::u16string_view text);
std::u16string EscapeDecode(std::u16string_view text);
// Only apostrophes and double quotes (text bound for the server database).
std::u16string EscapeEncodeQuotes(std::u16string_view text);

}  // namespace zy
