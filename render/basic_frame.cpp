// Minimal frame: clear, present.
#include "render/basic_frame.hpp"

#include "render/state_manager.hpp"

namespace zy {

void DrawBasicFrame(ZyStateManager& state) {
  state.Projection().ViewportFull();
  state.Gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  state.PresentFrame();
}

}  // namespace zy
