// UTF-8 <-> UTF-16 conversion and locale-free number formatting.
#include "platform/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace zy {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// From 0x10000 a surrogate pair is built: subtract 0x10000, high 10 bits onto 0xD800, low 10 onto
// 0xDC00; e.g. U+1F600 gives 0xD83D 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Encodes one code point in 1 to 4 bytes chosen by its range; e.g. U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Length of the sequence a lead byte announces, or 0 for an invalid lead.
int SequenceLength(unsigned char lead) {
  // Continuation bytes 0x80..0xBF, 0xC0, 0xC1 and 0xF5 upward are not leads and return 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view in) {
  std::u16string out;
  // Each input byte yields at most one UTF-16 unit, so this reservation covers the whole output.
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto lead = static_cast<unsigned char>(in[i]);
    const int len = SequenceLength(lead);
    if (len == 1) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // A bad lead or a sequence cut short by the end yields one U+FFFD and advances a single byte,
    // so the following bytes are decoded afresh.
    if (len == 0 || i + len > in.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // 0x7F >> len keeps the lead's payload bits: 5 for two-byte, 4 for three-byte, 3 for four-byte
    // sequences.
    char32_t cp = lead & (0x7F >> len);
    bool valid = true;
    for (int k = 1; k < len; ++k) {
      const auto cont = static_cast<unsigned char>(in[i + k]);
      if ((cont & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (cont & 0x3F);
    }
    // minimum[len] is the smallest value that needs len bytes, so overlong forms fail; e.g. E0 80
    // 80 decodes to 0 and, with one byte skipped per failure, yields three U+FFFD.
    const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    AppendCodePoint(out, cp);
    i += len;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  // One byte per unit is reserved; wider characters just grow the string.
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    // Only a high surrogate followed by a low one is combined; e.g. 0xD83D 0xDE00 gives U+1F600,
    // written as four UTF-8 bytes.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a lone surrogate has no UTF-8 form
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::u16string Ascii(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string FormatInt(long long value) {
  char buf[24];
  // 24 chars exceed the 20 that the most negative long long needs with its sign, so to_chars
  // always has room.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return Ascii(std::string_view(buf, res.ptr - buf));
}

namespace {

// The decimal digits of `magnitude`, with a "-" in front when `negative`.
void FormatDecimalInto(unsigned long long magnitude, bool negative, std::u16string& out) {
  // Digits are written backwards from the buffer's end, so no reversal is needed; the do-while
  // makes zero print as "0".
  char16_t digits[24];
  char16_t* const last = digits + std::size(digits);
  char16_t* first = last;
  do {
    *--first = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--first = u'-';
  out.assign(first, static_cast<size_t>(last - first));
}

}  // namespace

void FormatUnsignedInto(unsigned long long value, std::u16string& out) {
  FormatDecimalInto(value, false, out);
}

void FormatIntInto(long long value, std::u16string& out) {
  // The magnitude through unsigned arithmetic, so the most negative value
  // needs no special case.
  const auto bits = static_cast<unsigned long long>(value);
  // e.g. -5 gives bits 2^64-5, and 0 minus that is 5; for the most negative value the result is
  // 9223372036854775808.
  FormatDecimalInto(value < 0 ? 0ULL - bits : bits, value < 0, out);
}

std::u16string FormatUnsigned(unsigned long long value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return Ascii(std::string_view(buf, res.ptr - buf));
}

// NaN and infinities are spelled out first, since fixed notation cannot express them; if to_chars
// fails, for instance for lack of room, "0" is returned.
std::u16string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return u"nan";
  if (std::isinf(value)) return value < 0 ? u"-inf" : u"inf";
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return u"0";
  return Ascii(std::string_view(buf, res.ptr - buf));
}

std::u16string FormatDouble(const char* printf_format, double value) {
  // The C locale object is made once and switched in with uselocale for this thread only, then the
  // thread's previous locale is restored, so other threads are untouched.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t previous = uselocale(c_locale);
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, printf_format, value);
  uselocale(previous);
  if (n < 0) return {};
  // snprintf returns the length it wanted, so the copy is capped at the 511 characters that fit.
  return Ascii(std::string_view(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1)));
}

}  // namespace zy
