// Texture loads, the pending list, deletion and render-target textures.
// The lock is never held across decoding or GL calls: a worker's decode
// must not stall the main thread's lookups.
#include "render/texture/texture_db.hpp"

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "render/gl/render_caps.hpp"
#include "render/texture/texture_decoder.hpp"
#include "render/texture/texture_downscale.hpp"
#include "render/texture/texture_name.hpp"
#include "render/texture/texture_upload.hpp"
#include "render/texture/texture_users.hpp"

namespace zy {

// The constructing thread is taken as the main thread; LoadTexture creates GL textures at once
// only on it.
ZyTextureDB::ZyTextureDB(GlApi& gl, GlStateCache& cache, const RenderCaps& caps)
    : m_gl(gl), m_cache(cache), m_caps(caps), m_mainThread(std::this_thread::get_id()) {
  InitImageCodecs();
}

ZyTextureDB::~ZyTextureDB() = default;

float ZyTextureDB::DeviceAnisotropy() const { return m_caps.anisotropyLevel; }

// Locked because loads on worker threads write m_anisotropy.
float ZyTextureDB::LastAnisotropy() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_anisotropy;
}

// Takes no lock: KnownTexture and Queue call it with m_lock held. It is a linear scan of the
// pending list.
bool ZyTextureDB::IsPending(std::u16string_view name) const {
  for (const auto& texture : m_pending) {
    if (texture->name == name) return true;
  }
  return false;
}

// A pending name gives 0 until a tick creates it; a loaded one counts a use.
std::optional<GLuint> ZyTextureDB::KnownTexture(const std::u16string& key) {
  std::lock_guard<std::mutex> lock(m_lock);
  // A pending name yields an engaged optional holding 0, so LoadTexture returns 0 at once instead
  // of decoding the image again.
  if (IsPending(key)) return 0;
  ZyTexture* found = m_table.FindByName(key);
  if (!found) return std::nullopt;
  // Each hit counts a use; ReleaseTexture takes one back.
  ++found->uses;
  return found->glName;
}

// A name without an extension names no image file and is not logged.
bool ZyTextureDB::AcceptsName(const std::u16string& name) const {
  // For example "stone" is refused silently, while "stone.png" goes on to the folder check.
  if (name.find(u'.') == std::u16string::npos) return false;
  if (IsConfinedTextureName(name)) return true;
  LogLinePair(u"LoadTexture refused a name outside the texture folder", name);
  return false;
}

GLuint ZyTextureDB::LoadTexture(const TextureRequest& request) {
  if (request.name.empty()) return 0;
  // request.Key(), not the bare name, is what is looked up here.
  if (const std::optional<GLuint> known = KnownTexture(request.Key())) return *known;
  if (!AcceptsName(request.name)) return 0;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Recorded before decoding, so LastAnisotropy reports the last request that passed the checks,
    // even if its decode then fails.
    m_anisotropy = request.anisotropy;
  }
  // Decoding runs outside the lock and is limited by m_maxImageBytes; a failed decode returns 0
  // without filing anything.
  std::unique_ptr<ZyTexture> texture =
      DecodeTexture(m_source, request, m_caps.textureCompression, m_maxImageBytes);
  if (!texture) return 0;
  // Off the main thread, or with createNow false, the decoded texture waits for InitializeOne, and
  // the caller gets 0 now.
  if (!request.createNow || !OnMainThread()) {
    Queue(std::move(texture));
    return 0;
  }
  return CreateAndFile(std::move(texture));
}

void ZyTextureDB::QueueTexture(std::u16string_view name) {
  TextureRequest request;
  request.name = name;
  request.anisotropy = DeviceAnisotropy();
  request.createNow = false;
  LoadTexture(request);
}

// A name queued twice, or loaded at once meanwhile, keeps the first.
void ZyTextureDB::Queue(std::unique_ptr<ZyTexture> texture) {
  std::lock_guard<std::mutex> lock(m_lock);
  // The first entry wins; a later decoded copy of the same name is dropped here.
  if (IsPending(texture->name) || m_table.FindByName(texture->name)) return;
  m_pending.push_back(std::move(texture));
}

GLuint ZyTextureDB::CreateAndFile(std::unique_ptr<ZyTexture> texture) {
  const int had_width = texture->width;
  const int had_height = texture->height;
  FitToMaxTextureSize(texture->pixels, texture->width, texture->height, texture->channels,
                      m_caps.maxTextureSize);
  // Logged only when FitToMaxTextureSize changed a dimension.
  if (texture->width != had_width || texture->height != had_height) {
    LogLine(u"Texture larger than the driver allows, scaled down: " + texture->name + u" " +
            FormatInt(had_width) + u"x" + FormatInt(had_height) + u" -> " +
            FormatInt(texture->width) + u"x" + FormatInt(texture->height));
  }
  CreateGlTexture(m_gl, m_cache, *texture, m_caps.textureCompression);
  return File(std::move(texture));
}

// Add hands back any texture it replaced under the same name. Its GL object is deleted after the
// lock is released. The new GL name is read before the move.
GLuint ZyTextureDB::File(std::unique_ptr<ZyTexture> texture) {
  const GLuint gl_name = texture->glName;
  std::unique_ptr<ZyTexture> replaced;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    replaced = m_table.Add(std::move(texture));
  }
  DeleteGl(std::move(replaced));
  return gl_name;
}

int ZyTextureDB::PendingCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return static_cast<int>(m_pending.size());
}

// One texture per call spreads the creation cost over ticks. A name filed meanwhile drops the
// popped copy.
void ZyTextureDB::InitializeOne() {
  std::unique_ptr<ZyTexture> texture;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pending.empty()) return;
    texture = std::move(m_pending.front());
    m_pending.pop_front();
    if (m_table.FindByName(texture->name)) return;
  }
  // Built before the move, since CreateAndFile takes the texture; logged once the texture exists.
  const std::u16string line = u"Pending init Texture: " + texture->name + u" " +
                              FormatInt(texture->width) + u"X" + FormatInt(texture->height);
  CreateAndFile(std::move(texture));
  LogLine(line);
}

GLuint ZyTextureDB::FindByName(std::u16string_view name) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const ZyTexture* texture = m_table.FindByName(name);
  // Unlike KnownTexture, this lookup counts no use; an unknown name gives 0.
  return texture ? texture->glName : 0;
}

const ZyTexture* ZyTextureDB::FindByGlName(GLuint gl_name) const {
  std::lock_guard<std::mutex> lock(m_lock);
  // The pointer points into the table after the lock is released; a later delete or replace of
  // that texture ends it.
  return m_table.FindByGlName(gl_name);
}

size_t ZyTextureDB::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_table.Size();
}

// The driver may hand the name out again: the state cache must not think
// a unit still holds it.
void ZyTextureDB::DeleteGl(std::unique_ptr<ZyTexture> texture) {
  // A null texture or one without a GL object needs no GL call.
  if (!texture || texture->glName == 0) return;
  m_cache.ForgetTexture(texture->glName);
  m_gl.DeleteTextures(1, &texture->glName);
}

bool ZyTextureDB::DeleteTexture(std::u16string_view name) {
  std::unique_ptr<ZyTexture> texture;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Removed whatever its use count, unlike ReleaseTexture.
    texture = m_table.Take(name);
  }
  if (!texture) return false;
  DeleteGl(std::move(texture));
  return true;
}

bool ZyTextureDB::ReleaseTexture(GLuint gl_name) {
  std::unique_ptr<ZyTexture> texture;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ZyTexture* found = m_table.FindByGlName(gl_name);
    if (!found) return false;
    // With uses 2 the texture drops to 1 and stays filed; with uses 1 it drops to 0 and is taken
    // out and deleted. Both return true.
    if (--found->uses > 0) return true;
    texture = m_table.Take(found->name);
  }
  DeleteGl(std::move(texture));
  return true;
}

void ZyTextureDB::ReinitAll() {
  std::vector<std::unique_ptr<ZyTexture>> deleted;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Permanent textures stay. The rest are deleted, then the users reload theirs, which loads
    // them again.
    deleted = m_table.TakeUnless([](const ZyTexture& t) { return t.permanent; });
  }
  for (auto& texture : deleted) DeleteGl(std::move(texture));
  if (m_users) m_users->ReloadTextures();
}

GLuint ZyTextureDB::CreateFromPixels(std::u16string name, int width, int height,
                                     std::vector<uint8_t> rgba) {
  // The pixel data must be exactly width x height x 4 bytes: a 2x2 image needs 16.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return 0;
  auto texture = std::make_unique<ZyTexture>();
  texture->name = std::move(name);
  texture->width = width;
  texture->height = height;
  texture->channels = 4;
  texture->pixels = std::move(rgba);
  texture->mipLevels = 1;
  // A single level, clamped at the edges.
  texture->clamp = true;
  return CreateAndFile(std::move(texture));
}

GLuint ZyTextureDB::CreateRenderTexture(std::u16string_view name, int width, int height,
                                        GLint filter) {
  return CreateTarget(name, width, height, filter, false);
}

GLuint ZyTextureDB::CreateDepthTexture(std::u16string_view name, int width, int height,
                                       GLint filter) {
  return CreateTarget(name, width, height, filter, true);
}

GLuint ZyTextureDB::CreateTarget(std::u16string_view name, int width, int height, GLint filter,
                                 bool depth) {
  // An existing name returns its GL name even if its size, filter or kind differ from this
  // request.
  if (const GLuint existing = FindByName(name)) return existing;
  // The 64-bit product cannot overflow, and both colour and depth targets are checked at four
  // bytes per pixel against m_maxImageBytes.
  if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) * 4 > m_maxImageBytes) {
    LogLinePair(u"CreateRenderTexture size out of range",
                std::u16string(name) + u" " + FormatInt(width) + u"X" + FormatInt(height));
    return 0;
  }
  auto texture = std::make_unique<ZyTexture>();
  texture->name = name;
  texture->width = width;
  texture->height = height;
  CreateRenderTargetTexture(m_gl, m_cache, *texture,
                            depth ? RenderTextureKind::kDepth : RenderTextureKind::kColor, filter);
  // Filed directly, so render targets skip FitToMaxTextureSize.
  return File(std::move(texture));
}

}  // namespace zy
