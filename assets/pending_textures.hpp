// The texture loader's GL-side queue as the load batch sees it: images
// decoded on the loader's worker wait here until the main thread creates
// their textures, one per tick. The texture loader implements it; until then
// the batch sees no pending textures.
#pragma once

namespace zy {

class PendingTextures {
 public:
  virtual ~PendingTextures() = default;
  virtual int PendingCount() const = 0;
  virtual void InitializeOne() = 0;
};

}  // namespace zy
