// ZyEntityWorld: the entities of the running application.
#pragma once

namespace zy {

class ZyEntityWorld {
 public:
  virtual ~ZyEntityWorld() = default;
  void ClearObjects() {}
};

}  // namespace zy
