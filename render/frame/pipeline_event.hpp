// The events of a custom render pipeline: the steps of a frame that a
// script lists in its own order (render-pipeline event keywords 1 to 19).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zy {

enum class PipelineEventKind {
  kSetRenderTarget = 1,
  kCompoundTransform = 2,
  kDrawScene = 3,
  kDrawSceneShadowView = 4,
  kDrawGUI = 5,
  kSetViewToOrtho = 6,
  kSetViewToPerspective = 7,
  kSwapBuffers = 8,
  kCommitFPLights = 9,
  kDrawScreenQuad = 10,
  kClear = 11,
  kClearDepthOnly = 12,
  kSetShader = 13,
  kSetViewPort = 14,
  kSetShadowMat = 15,
  kClearGlobalMat = 16,
  kSetShadowViewport = 17,
  kSetGlobalShader = 18,
  kClearGlobalShader = 19,
};

inline constexpr int kFirstPipelineEvent = 1;
inline constexpr int kLastPipelineEvent = 19;
inline constexpr size_t kMaxFurtherArguments = 50;

struct PipelineEvent {
  PipelineEventKind kind = PipelineEventKind::kCompoundTransform;
  std::u16string argument;              // empty when none
  std::vector<std::u16string> further;  // at most kMaxFurtherArguments
};

}  // namespace zy
