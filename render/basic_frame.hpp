// The frame drawn while no scene renderer is attached: the full viewport,
// the clear with the colour the tick applied, then the frame's end
// (screenshots, swap).
#pragma once

namespace zy {

class ZyStateManager;

void DrawBasicFrame(ZyStateManager& state);

}  // namespace zy
