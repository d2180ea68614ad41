// Screenshots: files that scripts asked for, written from the frame just
// drawn. The back buffer is read before the swap, because after it the
// front buffer cannot be relied on (a headless X server gives black).
#pragma once

#include <string>
#include <vector>

#include "render/gl/gl_api.hpp"

namespace zy {

class ScreenshotQueue {
 public:
  virtual ~ScreenshotQueue() = default;

  // `host_path` names the PNG file to write with the next drawn frame.
  void Request(std::string host_path) { m_pending.push_back(std::move(host_path)); }
  bool Pending() const { return !m_pending.empty(); }
  // Reads the drawn frame once and writes every requested file as an RGB
  // PNG; a file that cannot be written is logged.
  void CaptureAll(GlApi& gl, int width, int height);

 private:
  std::vector<std::string> m_pending;
};

}  // namespace zy
