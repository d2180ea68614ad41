// The steps a custom pipeline event can take, as the scene renderer offers
// them to the pipeline runner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zy {

class FrameSteps {
 public:
  virtual ~FrameSteps() = default;

  // Empty name: the window's framebuffer. False: no such target.
  virtual bool SetRenderTarget(std::u16string_view name) = 0;
  virtual void DrawScene() = 0;
  virtual void DrawSceneShadowView() = 0;
  virtual void DrawGui() = 0;
  virtual void SetViewToOrtho() = 0;
  virtual void SetViewToPerspective() = 0;
  virtual void SwapBuffers() = 0;
  virtual void DrawScreenQuad(std::u16string_view name) = 0;
  virtual void Clear(bool depth_only) = 0;
  virtual void SetShaders(const std::vector<std::u16string>& names) = 0;
  virtual void SetViewPort(float scale) = 0;
  virtual void UseGlobalMaterial(bool on) = 0;
  virtual void SetShadowViewport() = 0;
  // Empty: no global shader.
  virtual void SetGlobalShader(std::u16string_view name) = 0;
};

}  // namespace zy
