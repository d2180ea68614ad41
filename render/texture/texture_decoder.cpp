// Reading, decoding and packing one texture, with the load's log lines.
#include "render/texture/texture_decoder.hpp"

#include <optional>

#include "platform/log.hpp"
#include "render/texture/texture_image.hpp"
#include "render/texture/texture_name.hpp"
#include "render/texture/texture_pixels.hpp"

namespace zy {
namespace {

// Reads the named image from the source and decodes it under the byte cap. A read or decode
// failure is logged once, with wording that tells a file bin from the disk for a missing image,
// and the result is nullopt.
std::optional<DecodedImage> DecodeColor(const TextureSource& source, std::u16string_view name,
                                        uint64_t max_bytes) {
  TextureSource::Read read = source.ReadImage(name);
  if (!read.bytes) {
    LogLinePair(read.fromBin ? u"LoadTexture cannot find texture in FileBin:"
                             : u"Cannot load texture from file:",
                name);
    return std::nullopt;
  }
  DecodeResult decoded = DecodeImage(*read.bytes, max_bytes);
  // A too-large image gets its own log line; every other failed status (not an image, damaged)
  // gets the generic cannot-load line.
  if (decoded.status == DecodeStatus::kTooLarge) {
    LogLinePair(u"LoadTexture image larger than the texture size cap", name);
  } else if (decoded.status != DecodeStatus::kDecoded) {
    LogLinePair(read.fromBin ? u"Cannot load texture from FileBin:"
                             : u"Cannot load texture from file:",
                name);
  }
  // The status is checked again so one return covers every failed status after its line is logged.
  if (decoded.status != DecodeStatus::kDecoded) return std::nullopt;
  return std::move(decoded.image);
}

// The alpha map is optional: a missing or undecodable one is no error.
std::optional<DecodedImage> DecodeAlphaMap(const TextureSource& source,
                                           const std::u16string& alpha_name,
                                           const DecodedImage& color, uint64_t max_bytes) {
  TextureSource::Read read = source.ReadImage(alpha_name);
  // A missing alpha map is silent. Only a too-large or mismatched map is logged, and any other
  // undecodable map is dropped without a line.
  if (!read.bytes) return std::nullopt;
  DecodeResult decoded = DecodeImage(*read.bytes, max_bytes);
  if (decoded.status == DecodeStatus::kTooLarge) {
    LogLinePair(u"LoadTexture image larger than the texture size cap", alpha_name);
  }
  if (decoded.status != DecodeStatus::kDecoded) return std::nullopt;
  // For example, a 512 x 512 colour image with a 256 x 256 map fails this check, so the texture
  // keeps the colour image's own alpha, or has none.
  if (!AlphaMapFits(color, decoded.image)) {
    LogLine(u"Texture " + alpha_name +
            u" **does not match its color component map size, this will ignore the alpha "
            u"override");
    return std::nullopt;
  }
  return std::move(decoded.image);
}

}  // namespace

// The colour image is decoded first because the alpha map is sized against it. A failed colour
// image ends the load with null, while a failed map only leaves the map out.
std::unique_ptr<ZyTexture> DecodeTexture(const TextureSource& source,
                                         const TextureRequest& request, bool compression,
                                         uint64_t max_bytes) {
  const std::optional<DecodedImage> color = DecodeColor(source, request.name, max_bytes);
  if (!color) return nullptr;
  const std::optional<DecodedImage> alpha =
      DecodeAlphaMap(source, AlphaMapName(request.name), *color, max_bytes);
  const TextureNameRules rules = TextureRulesOf(request.name);
  auto texture = std::make_unique<ZyTexture>();
  // The texture is filed under the alias when one is given, yet both images are read by
  // request.name.
  texture->name = request.Key();
  texture->width = color->width;
  texture->height = color->height;
  // Compression needs all three: the request, the driver, and a name with neither "NC_" nor "NM_".
  texture->compress = request.compress && compression && !rules.neverCompress;
  texture->anisotropy = request.anisotropy;
  // "NM_" forces mipLevels to 0 whatever the request asked.
  texture->mipLevels = rules.noMipmaps ? 0 : request.mipLevels;
  texture->clamp = request.clamp;
  // The channel count comes from the packing: 3 when neither the image nor a fitting map has
  // alpha, else 4.
  TexturePixels pixels =
      CombineTexturePixels(*color, alpha ? &*alpha : nullptr, rules.swapRedAlpha);
  texture->channels = pixels.channels;
  texture->pixels = std::move(pixels.bytes);
  return texture;
}

}  // namespace zy
