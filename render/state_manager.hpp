// ZyStateManager: the render-side state every subsystem reads: frame timing
// and the clocks, the folders, clear colours and the camera hand-over. The
// GL state cache joins it with the render device.
#pragma once

#include <array>
#include <mutex>
#include <string>

#include "render/basic_frame.hpp"
#include "render/frame_timing.hpp"

namespace zy {

using Matrix16 = std::array<float, 16>;
constexpr Matrix16 kIdentity16 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class ZyStateManager {
 public:
  explicit ZyStateManager(uint32_t start_ms) : m_timing(start_ms) {}
  virtual ~ZyStateManager() = default;

  FrameTiming& Timing() { return m_timing; }

  uint32_t colorDepth = 32;
  int screenWidth = 0;
  int screenHeight = 0;
  std::u16string assetFolder;
  std::u16string imageFolder;
  std::u16string scriptFolder;
  std::u16string secondFolder;
  std::u16string lastFolder;
  std::u16string userFolder;   // ends in a separator
  std::u16string toolsFolder;  // nothing sets it; scripts read it with ToolsDirToDyn
  std::array<int, 18> scriptIdeColors{};  // six colours for script editors; stored only
  ClearColor sceneClearColor;
  ClearColor previewClearColor;

  // The camera code writes the camera matrix under this lock; the tick copies it.
  std::mutex cameraLock;
  Matrix16 cameraMatrix = kIdentity16;
  Matrix16 cameraTransform = kIdentity16;

 private:
  FrameTiming m_timing;
};

}  // namespace zy
