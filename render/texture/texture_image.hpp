// Decoding one encoded image (PNG, JPEG, BMP or TIFF) into RGBA bytes with
// SDL2_image, from memory, on whatever thread asks: the loader's worker
// decodes while the main thread draws. Images whose pixels would pass the
// size cap are refused from their header, before anything is allocated.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zy {

// 8192 x 8192 RGBA: the largest texture the engine holds in memory.
inline constexpr uint64_t kMaxTextureBytes = uint64_t{8192} * 8192 * 4;

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;       // the file has an alpha channel or a transparent colour
  std::vector<uint8_t> rgba;   // width x height x 4, rows top down
};

enum class DecodeStatus { kDecoded, kNotAnImage, kTooLarge, kDamaged };

struct DecodeResult {
  DecodeStatus status = DecodeStatus::kNotAnImage;
  DecodedImage image;
};

// Sets up the codec libraries once. SDL2_image's set-up is not safe to run
// on two threads at once, so the texture database calls it on the main
// thread before any worker decodes; a decode also calls it.
void InitImageCodecs();

// `max_bytes` caps width x height x 4, checked on the header and again on
// the decoded image.
DecodeResult DecodeImage(std::span<const uint8_t> bytes, uint64_t max_bytes = kMaxTextureBytes);

}  // namespace zy
