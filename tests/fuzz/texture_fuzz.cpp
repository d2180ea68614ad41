// Fuzzes the texture loader on image files from a file bin: reading, the
// header's size cap, decoding, the alpha map, the name rules and the upload
// to a recording GL. An upload never reads past the pixels it was given,
// and what was uploaded matches the texture's size and channels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "assets/file_bin.hpp"
#include "assets/zip_writer.hpp"
#include "fuzz/fuzz_log.hpp"
#include "fuzz/texture_inputs.hpp"
#include "platform/text.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "render/gl/recording_gl_api.hpp"
#include "render/gl/render_caps.hpp"
#include "render/texture/texture_db.hpp"

namespace {

using namespace zy;

// A smaller cap than the engine's keeps each run quick; the check is the same.
constexpr uint64_t kFuzzImageBytes = uint64_t{4} << 20;

struct Gl {
  Gl() {
    caps.multitexture = true;
    caps.textureUnits = 4;
    caps.textureCompression = true;
  }
  RecordingGlApi gl;
  FrameStats stats;
  RenderCaps caps;
  GlStateCache cache{gl, stats, caps};
};

void AddImageBin(ZyFileBin& bin, const std::string& name, const std::string& image,
                 bool alpha_map) {
  std::vector<testing::ZipEntry> entries{{name, image, false}};
  if (alpha_map) entries.push_back({"A_" + name, image, false});
  bin.AddFromMemory(u"fuzz.zip", testing::Bytes(testing::MakeZip(entries)));
}

void CheckUpload(const Gl& g, const ZyTexture& texture) {
  if (g.gl.uploads.size() != 1) std::abort();
  const size_t expected = size_t(texture.width) * size_t(texture.height) * size_t(texture.channels);
  if (g.gl.uploads[0].size() != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string image(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string name = flags & fuzz::kNormalMap   ? "NX_f.png"
                           : flags & fuzz::kNoMipmaps ? "NM_f.png"
                                                      : "f.png";
  ZyFileBin bin;
  AddImageBin(bin, name, image, flags & fuzz::kAlphaMap);
  Gl g;
  ZyTextureDB textures(g.gl, g.cache, g.caps);
  textures.SetImageSizeCap(kFuzzImageBytes);
  textures.Source().SetFileBin([&bin] { return &bin; });
  TextureRequest request;
  request.name = Utf8ToUtf16(name);
  request.compress = flags & fuzz::kCompress;
  request.clamp = flags & fuzz::kClamp;
  request.mipLevels = flags >> 5;
  const GLuint texture = textures.LoadTexture(request);
  if (texture == 0) return 0;
  const ZyTexture* record = textures.FindByGlName(texture);
  if (!record || record->width <= 0 || record->height <= 0) std::abort();
  CheckUpload(g, *record);
  return 0;
}
