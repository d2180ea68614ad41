// One pipeline event, one frame step.
#include "render/frame/custom_pipeline.hpp"

#include "base/conversions.hpp"

namespace zy {
namespace {

// The argument comes first, then the further names in their order.
std::vector<std::u16string> ShaderList(const PipelineEvent& event) {
  std::vector<std::u16string> names{event.argument};
  names.insert(names.end(), event.further.begin(), event.further.end());
  return names;
}

}  // namespace

bool RunPipelineEvent(const PipelineEvent& event, FrameSteps& steps) {
  using Kind = PipelineEventKind;
  switch (event.kind) {
    case Kind::kSetRenderTarget:
      // Only this case can fail; every other event returns true.
      return steps.SetRenderTarget(event.argument);
    case Kind::kDrawScene:
      steps.DrawScene();
      break;
    case Kind::kDrawSceneShadowView:
      steps.DrawSceneShadowView();
      break;
    case Kind::kDrawGUI:
      steps.DrawGui();
      break;
    case Kind::kSetViewToOrtho:
      steps.SetViewToOrtho();
      break;
    case Kind::kSetViewToPerspective:
      steps.SetViewToPerspective();
      break;
    case Kind::kSwapBuffers:
      steps.SwapBuffers();
      break;
    case Kind::kDrawScreenQuad:
      steps.DrawScreenQuad(event.argument);
      break;
    case Kind::kClear:
      // Clear(false) clears the whole target; Clear(true) clears depth only.
      steps.Clear(false);
      break;
    case Kind::kClearDepthOnly:
      steps.Clear(true);
      break;
    case Kind::kSetShader:
      steps.SetShaders(ShaderList(event));
      break;
    case Kind::kSetViewPort:
      // The argument text is converted by ToFloat, then narrowed to float.
      steps.SetViewPort(float(ToFloat(event.argument)));
      break;
    case Kind::kSetShadowMat:
      // The shadow-material and clear-material events switch the global material on and off.
      steps.UseGlobalMaterial(true);
      break;
    case Kind::kClearGlobalMat:
      steps.UseGlobalMaterial(false);
      break;
    case Kind::kSetShadowViewport:
      steps.SetShadowViewport();
      break;
    case Kind::kSetGlobalShader:
      steps.SetGlobalShader(event.argument);
      break;
    case Kind::kClearGlobalShader:
      // An empty name clears the global shader.
      steps.SetGlobalShader(u"");
      break;
    // Both are accepted and do nothing, so pipelines that list them still run.
    case Kind::kCompoundTransform:
    case Kind::kCommitFPLights:
      break;  // no effect
  }
  return true;
}

// The size is read again on every pass, so a step that empties the list ends the loop instead of
// indexing past the end.
bool CustomPipeline::Run(FrameSteps& steps) const {
  // By index: a step may change the list (the pipeline is cleared by failures).
  for (size_t i = 0; i < m_events.size(); ++i) {
    if (!RunPipelineEvent(m_events[i], steps)) return false;
  }
  return true;
}

}  // namespace zy
