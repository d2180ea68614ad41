// ZyScene: the frame renderer, its render targets and the menu system.
#pragma once

namespace zy {

class ZyScene {
 public:
  virtual ~ZyScene() = default;
};

}  // namespace zy
