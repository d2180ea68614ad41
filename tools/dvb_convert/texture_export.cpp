// Finding, decoding and writing one texture.
#include "tools/dvb_convert/texture_export.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/text.hpp"
#include "tools/dvb_convert/path_text.hpp"
#include "tools/dvb_convert/image_codec.hpp"

namespace zy {
namespace {

// Larger files are not read: no texture the engine can hold comes close.
constexpr uintmax_t kMaxTextureFileBytes = uintmax_t{512} << 20;


// Backslashes become slashes so that references written on Windows also resolve on other hosts.
std::string Slashed(std::string reference) {
  std::replace(reference.begin(), reference.end(), '\\', '/');
  return reference;
}

// -1 marks a character that is not a hex digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// glTF image URIs escape spaces and other characters as "%20" and the like.
std::string PercentDecoded(const std::string& uri) {
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    // A '%' needs two more characters, and both must be hex digits. "a%20b" becomes "a b", while a
    // trailing "50%" or a "%zz" is copied as it stands.
    const int high = i + 2 < uri.size() && uri[i] == '%' ? HexValue(uri[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(uri[i + 2]) : -1;
    if (low >= 0) {
      out += char(high * 16 + low);
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

// The path as written (then unescaped), relative to the model; then the
// bare file name next to the model, for models that kept the absolute
// paths of another machine.
std::optional<std::filesystem::path> FindTextureFile(const std::filesystem::path& model_folder,
                                                     const std::string& reference) {
  // Three candidates are tried in order: the path as written, the unescaped path, and the
  // unescaped file name alone. For example, "C:\art\wood%20grain.png" finally falls back to "wood
  // grain.png" in the model's folder.
  const std::filesystem::path written(Slashed(reference));
  const std::filesystem::path unescaped(Slashed(PercentDecoded(reference)));
  const std::filesystem::path candidates[] = {model_folder / written, model_folder / unescaped,
                                              model_folder / unescaped.filename()};
  // The error code keeps a failed check from throwing; such a candidate simply counts as not
  // found.
  std::error_code ec;
  for (const auto& candidate : candidates) {
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file) {
  std::error_code ec;
  // The size is checked before anything is read; the limit is 512 MiB.
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxTextureFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only bad() counts as a failure, because reading to the end of the file normally sets the eof
  // and fail bits.
  if (in.bad()) return std::nullopt;
  return bytes;
}

// aiTexel is stored b, g, r, a.
DecodedImage FromTexels(const aiTexture& texture) {
  DecodedImage image;
  image.width = int(texture.mWidth);
  image.height = int(texture.mHeight);
  const size_t count = size_t(texture.mWidth) * texture.mHeight;
  image.rgba.reserve(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const aiTexel& t = texture.pcData[i];
    image.rgba.insert(image.rgba.end(), {t.r, t.g, t.b, t.a});
    // hasAlpha becomes true as soon as any texel is not fully opaque.
    image.hasAlpha = image.hasAlpha || t.a != 255;
  }
  return image;
}

std::optional<DecodedImage> DecodeEmbedded(const aiTexture& texture) {
  if (!texture.pcData) return std::nullopt;
  // An mHeight of 0 means pcData holds mWidth bytes of a compressed file, with achFormatHint as
  // the extension hint.
  if (texture.mHeight > 0) {
    if (uint64_t(texture.mWidth) * texture.mHeight > kMaxTextureBytes / 4) return std::nullopt;
    return FromTexels(texture);
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(texture.pcData);
  return DecodeAnyImage({bytes, texture.mWidth}, texture.achFormatHint);
}

}  // namespace

TextureExporter::TextureExporter(const aiScene& scene, std::filesystem::path model_folder,
                                 std::filesystem::path texture_folder, std::string unnamed_stem)
    : m_scene(scene),
      m_modelFolder(std::move(model_folder)),
      m_textureFolder(std::move(texture_folder)),
      m_unnamedStem(std::move(unnamed_stem)) {}

// Results are cached by the exact reference string. A failed export is not cached, so the same
// reference is tried again and logs again. The name is claimed before writing, so a failed write
// still keeps that name taken.
std::optional<std::u16string> TextureExporter::Export(const std::string& reference) {
  if (auto known = m_exported.find(reference); known != m_exported.end()) return known->second;
  // `embedded` is non-null when assimp resolves the reference to an embedded texture, as with
  // "*n"; otherwise the reference is treated as a file path.
  const auto [embedded, index] = m_scene.GetEmbeddedTextureAndIndex(reference.c_str());
  std::optional<Image> image = embedded ? LoadEmbedded(*embedded, index, reference) : LoadFile(reference);
  if (!image) return std::nullopt;
  image->name = m_names.Claim(image->name);
  if (!Write(*image)) return std::nullopt;
  return m_exported[reference] = Utf8ToUtf16(image->name);
}

std::optional<TextureExporter::Image> TextureExporter::LoadEmbedded(const aiTexture& texture, int index,
                                                                    const std::string& reference) {
  // The name comes from the texture's own file name, or else from the stem and index: stem "car"
  // with index 2 gives "car2", and later "car2.png".
  const std::string source =
      texture.mFilename.length > 0 ? texture.mFilename.C_Str() : m_unnamedStem + std::to_string(index);
  const std::optional<DecodedImage> decoded = DecodeEmbedded(texture);
  std::optional<std::vector<uint8_t>> png;
  if (decoded) png = EncodePng(*decoded);
  if (!png) {
    LogLinePair(u"ExportTexture cannot decode embedded texture", Utf8ToUtf16(reference));
    return std::nullopt;
  }
  // Embedded images are always re-encoded as PNG, even when their bytes are already PNG.
  return Image{WithExtension(PlainTextureName(source), ".png"), std::move(*png)};
}

std::optional<TextureExporter::Image> TextureExporter::LoadFile(const std::string& reference) {
  const std::optional<std::filesystem::path> file = FindTextureFile(m_modelFolder, reference);
  if (!file) {
    LogLinePair(u"ExportTexture cannot find texture", PathText(m_modelFolder / Slashed(reference)));
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(*file);
  // The name is taken from the file actually found, not from the reference, so an escaped "%20"
  // reference yields the unescaped name, made plain.
  const std::string name = PlainTextureName(file->filename().string());
  const std::optional<DecodedImage> decoded =
      bytes ? DecodeAnyImage(*bytes, ExtensionOf(name)) : std::nullopt;
  if (!decoded) {
    LogLinePair(u"ExportTexture cannot decode texture", PathText(*file));
    return std::nullopt;
  }
  // Kept bytes are copied as they are. A ".png", ".jpg" or ".jpeg" name is kept; any other
  // extension is replaced with the one the bytes show, so PNG bytes in "wood.tex" become
  // "wood.png".
  if (const std::optional<std::string> kept = KeptImageExtension(*bytes)) {
    const std::string ext = ExtensionOf(name);
    const bool fits = ext == "png" || ext == "jpg" || ext == "jpeg";
    return Image{fits ? name : WithExtension(name, *kept), std::move(*bytes)};
  }
  std::optional<std::vector<uint8_t>> png = EncodePng(*decoded);
  if (!png) {
    LogLinePair(u"ExportTexture cannot encode texture", PathText(*file));
    return std::nullopt;
  }
  return Image{WithExtension(name, ".png"), std::move(*png)};
}

// The name is plain by construction; checked again because this is the one
// place that writes.
bool TextureExporter::Write(const Image& image) {
  // The folder is created on every call. A creation error is ignored here because the open that
  // follows then fails and is logged.
  const std::filesystem::path target = m_textureFolder / image.name;
  std::error_code ec;
  std::filesystem::create_directories(m_textureFolder, ec);
  bool ok = IsPlainFileName(Utf8ToUtf16(image.name));
  if (ok) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.bytes.data()), std::streamsize(image.bytes.size()));
    // The result of the flush is what catches a failed write.
    ok = bool(out.flush());
  }
  if (!ok) {
    LogLinePair(u"ExportTexture cannot write texture", PathText(target));
    return false;
  }
  // A file is recorded only after a successful write.
  m_written.push_back(target);
  return true;
}

}  // namespace zy
