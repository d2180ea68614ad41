// Size fields of the four image headers. PNG keeps its size in the first
// chunk, BMP at fixed offsets, JPEG in its first frame marker, TIFF in the
// first image directory; each is read as the decoder would find it.
#include "render/texture/texture_header.hpp"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace zy {
namespace {

using Bytes = std::span<const uint8_t>;

uint32_t Big16(Bytes b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t Big32(Bytes b, size_t at) { return Big16(b, at) << 16 | Big16(b, at + 2); }
uint32_t Little16(Bytes b, size_t at) { return uint32_t(b[at + 1]) << 8 | b[at]; }
uint32_t Little32(Bytes b, size_t at) { return Little16(b, at + 2) << 16 | Little16(b, at); }

std::optional<ImageHeader> PngHeader(Bytes b) {
  static constexpr uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
  if (b.size() < 24 || !std::equal(kIhdr, kIhdr + 4, b.begin() + 12)) return std::nullopt;
  return ImageHeader{ImageFormat::kPng, Big32(b, 16), Big32(b, 20)};
}

// The core header (12 bytes) has 16-bit sizes; later ones 32-bit, with a
// negative height for rows stored top down.
std::optional<ImageHeader> BmpHeader(Bytes b) {
  if (b.size() < 26) return std::nullopt;
  if (Little32(b, 14) == 12) return ImageHeader{ImageFormat::kBmp, Little16(b, 18), Little16(b, 20)};
  const auto width = static_cast<int32_t>(Little32(b, 18));
  const auto height = static_cast<int32_t>(Little32(b, 22));
  if (width < 0) return std::nullopt;
  const int64_t rows = std::llabs(static_cast<long long>(height));
  return ImageHeader{ImageFormat::kBmp, uint32_t(width), uint32_t(rows)};
}

bool IsFrameMarker(uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the markers up to the first frame header; the scan data that
// follows a start-of-scan cannot come before it.
std::optional<ImageHeader> JpegHeader(Bytes b) {
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;
    const size_t length = Big16(b, at + 2);
    if (IsFrameMarker(marker)) {
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      return ImageHeader{ImageFormat::kJpeg, Big16(b, at + 7), Big16(b, at + 5)};
    }
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

// Width (256) and length (257) of the first directory. Every entry of
// either tag counts, the largest winning, so a directory that repeats a
// tag cannot show the cap a small size while the decoder uses a large one;
// a size in any form but one SHORT or LONG is refused.
std::optional<ImageHeader> TiffHeader(Bytes b) {
  const bool little = b[0] == 'I';
  auto u16 = [&](size_t at) { return little ? Little16(b, at) : Big16(b, at); };
  auto u32 = [&](size_t at) { return little ? Little32(b, at) : Big32(b, at); };
  if (b.size() < 8) return std::nullopt;
  const size_t dir = u32(4);
  if (dir < 8 || dir + 2 > b.size()) return std::nullopt;
  const size_t count = u16(dir);
  std::optional<uint32_t> width, height;
  bool alpha = false;
  for (size_t i = 0; i < count && dir + 2 + (i + 1) * 12 <= b.size(); ++i) {
    const size_t entry = dir + 2 + i * 12;
    const uint32_t tag = u16(entry), type = u16(entry + 2);
    alpha = alpha || tag == 338;
    if (tag != 256 && tag != 257) continue;
    if ((type != 3 && type != 4) || u32(entry + 4) != 1) return std::nullopt;
    const uint32_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
    std::optional<uint32_t>& size = tag == 256 ? width : height;
    size = std::max(size.value_or(0), value);
  }
  if (!width || !height) return std::nullopt;
  return ImageHeader{ImageFormat::kTiff, *width, *height, alpha};
}

bool StartsWith(Bytes b, std::initializer_list<uint8_t> magic) {
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
}

}  // namespace

std::optional<ImageHeader> ReadImageHeader(Bytes bytes) {
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PngHeader(bytes);
  if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return JpegHeader(bytes);
  if (StartsWith(bytes, {'B', 'M'})) return BmpHeader(bytes);
  if (StartsWith(bytes, {'I', 'I', 42, 0}) || StartsWith(bytes, {'M', 'M', 0, 42})) {
    return TiffHeader(bytes);
  }
  return std::nullopt;
}

}  // namespace zy
