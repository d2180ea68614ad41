// ZyTextureDB: every texture of the engine by name and by GL name. Loads
// decode on the calling thread; GL textures are created on the main thread
// only, either at once or, for images decoded on the loader's worker, from
// the pending list, one per tick. Lives beside the state manager, whose
// state cache it keeps informed of deleted texture names.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "assets/pending_textures.hpp"
#include "render/gl/gl_api.hpp"
#include "render/texture/texture_image.hpp"
#include "render/texture/texture_request.hpp"
#include "render/texture/texture_source.hpp"
#include "render/texture/texture_table.hpp"

namespace zy {

class GlStateCache;
class TextureUsers;
struct RenderCaps;

class ZyTextureDB : public PendingTextures {
 public:
  // The constructing thread is the main thread (the GL thread).
  ZyTextureDB(GlApi& gl, GlStateCache& cache, const RenderCaps& caps);
  // Frees the records without GL calls: the window's context, and every
  // texture in it, is gone by the time the engine shuts down.
  ~ZyTextureDB() override;
  ZyTextureDB(const ZyTextureDB&) = delete;
  ZyTextureDB& operator=(const ZyTextureDB&) = delete;

  TextureSource& Source() { return m_source; }
  void SetUsers(TextureUsers* users) { m_users = users; }
  TextureUsers* Users() const { return m_users; }
  // Lowers the image size cap (a memory budget); kMaxTextureBytes by default.
  void SetImageSizeCap(uint64_t max_bytes) { m_maxImageBytes = max_bytes; }
  float DeviceAnisotropy() const;
  float LastAnisotropy() const;

  // The GL name, or 0: empty, pending, dot-less, refused or failed names,
  // and every load that does not create now. A load asked to create now
  // off the main thread is queued instead.
  GLuint LoadTexture(const TextureRequest& request);
  // The loader's image kinds: decoded now, created by a later tick.
  void QueueTexture(std::u16string_view name);

  // Main thread.
  GLuint FindByName(std::u16string_view name) const;
  const ZyTexture* FindByGlName(GLuint gl_name) const;
  bool DeleteTexture(std::u16string_view name);
  // One use fewer; deleted when none is left. False when no texture has it.
  bool ReleaseTexture(GLuint gl_name);
  // Deletes every texture but render targets, then the users load theirs again.
  void ReinitAll();
  // A render target's texture; an existing name gives the texture it has.
  GLuint CreateRenderTexture(std::u16string_view name, int width, int height, GLint filter);
  GLuint CreateDepthTexture(std::u16string_view name, int width, int height, GLint filter);
  // A texture made in memory (font atlases): RGBA rows top down, filed
  // under `name` (replacing a texture of that name), created now. Main thread.
  GLuint CreateFromPixels(std::u16string name, int width, int height, std::vector<uint8_t> rgba);
  size_t Count() const;

  int PendingCount() const override;
  // Creates and files the oldest pending texture.
  void InitializeOne() override;

 private:
  bool OnMainThread() const { return std::this_thread::get_id() == m_mainThread; }
  bool IsPending(std::u16string_view name) const;  // under the lock
  std::optional<GLuint> KnownTexture(const std::u16string& key);
  bool AcceptsName(const std::u16string& name) const;
  GLuint CreateAndFile(std::unique_ptr<ZyTexture> texture);
  // Files a created texture; one it replaces is deleted.
  GLuint File(std::unique_ptr<ZyTexture> texture);
  void Queue(std::unique_ptr<ZyTexture> texture);
  void DeleteGl(std::unique_ptr<ZyTexture> texture);
  GLuint CreateTarget(std::u16string_view name, int width, int height, GLint filter,
                      bool depth);

  GlApi& m_gl;
  GlStateCache& m_cache;
  const RenderCaps& m_caps;
  const std::thread::id m_mainThread;
  TextureSource m_source;
  TextureUsers* m_users = nullptr;
  std::atomic<uint64_t> m_maxImageBytes{kMaxTextureBytes};

  mutable std::mutex m_lock;  // the table, the pending list, the anisotropy
  TextureTable m_table;
  std::deque<std::unique_ptr<ZyTexture>> m_pending;
  float m_anisotropy = 0.0f;
};

}  // namespace zy
