// Render target list and binding.
#include "render/frame/render_targets.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "render/gl/render_device.hpp"
#include "render/texture/texture_db.hpp"

namespace zy {

RenderTargets::RenderTargets(GlApi& gl, ZyTextureDB& textures, RenderDevice& device)
    : m_gl(gl), m_textures(textures), m_device(device) {}

// At least one pixel each way and no larger than the driver's textures.
bool RenderTargets::CheckSize(const RenderTarget& t, std::u16string_view command) const {
  const int max_size = m_device.Caps().maxTextureSize;
  const auto fits = [max_size](float size) {
    return std::isfinite(size) && size >= 1.0f && (max_size <= 0 || size <= float(max_size));
  };
  if (fits(t.width) && fits(t.height)) return true;
  LogLinePair(std::u16string(command) + u" size out of range",
              t.name + u" " + FormatDouble("%g", t.width) + u"X" + FormatDouble("%g", t.height));
  return false;
}

// A device without multisample render buffers gets none; more samples than
// the driver offers are cut to its maximum.
void RenderTargets::CheckSamples(RenderTarget& t, std::u16string_view command) {
  if (t.kind != kColorTarget || !m_device.Caps().multisampleRenderBuffers || t.samples < 0) {
    t.samples = 0;
    return;
  }
  GLint max_samples = 0;
  m_gl.GetIntegerv(GL_MAX_SAMPLES, &max_samples);
  if (t.samples > max_samples) {
    LogLineNumber(std::u16string(command) + u" samples above the driver's maximum, using",
                  max_samples);
    t.samples = std::max(0, int(max_samples));
  }
}

// An empty name is the window's framebuffer to SetRenderTarget: no target has it.
bool RenderTargets::Create(std::unique_ptr<RenderTarget> target, std::u16string_view command) {
  if (target->name.empty()) {
    LogLine(std::u16string(command) + u" needs a target name");
    return false;
  }
  if (target->kind == kColorTarget || target->kind == kDepthTarget) {
    if (!m_device.Caps().framebufferObjects) {
      LogLinePair(std::u16string(command) + u" framebuffer objects not supported", target->name);
      return false;
    }
    if (!CheckSize(*target, command)) return false;
    CheckSamples(*target, command);
  }
  auto same = std::find_if(m_targets.begin(), m_targets.end(),
                           [&](const auto& t) { return t->name == target->name; });
  if (same != m_targets.end()) {
    if (m_bound == same->get()) Release();
    DeleteRenderTargetObjects(**same, m_gl, m_textures);
    m_targets.erase(same);
  }
  if (!GenRenderTarget(*target, m_gl, m_textures, m_device)) return false;
  m_targets.push_back(std::move(target));
  return true;
}

RenderTarget* RenderTargets::Find(std::u16string_view name) const {
  for (const auto& target : m_targets) {
    if (target->name == name) return target.get();
  }
  return nullptr;
}

// The window's framebuffer is bound whenever no target is, so nothing is
// bound for an empty name, and a device without framebuffer objects (whose
// targets are all placeholders) gets no framebuffer call.
bool RenderTargets::Bind(std::u16string_view name) {
  Release();
  if (name.empty()) return true;
  RenderTarget* target = Find(name);
  if (!target) return false;
  if (target->framebuffer != 0) m_gl.BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
  m_bound = target;
  return true;
}

void RenderTargets::Release() {
  if (!m_bound) return;
  if (m_bound->Multisampled()) Resolve(*m_bound);
  if (m_bound->framebuffer != 0) m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  m_bound = nullptr;
}

void RenderTargets::Forget() {
  m_bound = nullptr;
  m_targets.clear();
}

void RenderTargets::Resolve(const RenderTarget& t) {
  const GLint w = GLint(t.width), h = GLint(t.height);
  m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
  m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFramebuffer);
  m_gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace zy
