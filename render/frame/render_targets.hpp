// The scene's render targets: creation (with the checks that keep script
// values within what the driver takes), lookup by name, and which one the
// custom pipeline has bound. Releasing a multisampled colour target resolves
// it into its texture.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "render/frame/render_target.hpp"

namespace zy {

class RenderDevice;
class ZyTextureDB;

class RenderTargets {
 public:
  RenderTargets(GlApi& gl, ZyTextureDB& textures, RenderDevice& device);
  // Frees the records without GL calls: the context is gone at shutdown.
  virtual ~RenderTargets() = default;
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // Checks the size and samples (logging under `command`), builds the
  // target and files it, replacing one of the same name; false when it was
  // refused or failed to build.
  bool Create(std::unique_ptr<RenderTarget> target, std::u16string_view command);
  RenderTarget* Find(std::u16string_view name) const;
  size_t Count() const { return m_targets.size(); }

  // Releases the bound target, then binds the named one; an empty name
  // leaves the window's framebuffer bound. False when no target has the
  // name (the window's framebuffer is bound then).
  bool Bind(std::u16string_view name);
  void Release();
  const RenderTarget* Bound() const { return m_bound; }
  // Drops every record without GL calls (shutdown: the context is gone).
  void Forget();

 private:
  bool CheckSize(const RenderTarget& target, std::u16string_view command) const;
  void CheckSamples(RenderTarget& target, std::u16string_view command);
  void Resolve(const RenderTarget& target);

  GlApi& m_gl;
  ZyTextureDB& m_textures;
  RenderDevice& m_device;
  std::vector<std::unique_ptr<RenderTarget>> m_targets;
  RenderTarget* m_bound = nullptr;
};

}  // namespace zy
