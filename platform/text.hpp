// Text at the edges of the engine. Inside, every text is UTF-16
// (std::u16string); files, the log and the host file system speak UTF-8.
// Numbers are always formatted in the C locale, whatever the host's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zy {

// Invalid sequences become U+FFFD; nothing is dropped silently.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Plain ASCII literal to UTF-16 (for fixed texts built at run time).
std::u16string Ascii(std::string_view ascii);

std::u16string FormatInt(long long value);
std::u16string FormatUnsigned(unsigned long long value);
// The same into `out`, reusing its storage.
void FormatIntInto(long long value, std::u16string& out);
void FormatUnsignedInto(unsigned long long value, std::u16string& out);
// printf("%.Nf") without locale dependence.
std::u16string FormatFixed(double value, int decimals);
// printf with one double argument (a format such as "%#.12g"), in the C locale.
std::u16string FormatDouble(const char* printf_format, double value);

}  // namespace zy
