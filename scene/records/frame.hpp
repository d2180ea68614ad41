// ZyFrame: a named transform. Node frames link to the frame named by their
// base name (a skeleton's parent bone, a turret on its hull); the camera
// frame stands alone. Links never own: destroying either side unlinks it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "base/matrix4.hpp"

namespace zy {

class ZyNode;

class ZyFrame : public ZyFileIO {
 public:
  ZyFrame() = default;
  ~ZyFrame() override;
  bool Serialize(ZyFileIO& file) override;

  // Name, base name, matrix and camera values; links and owner stay.
  void CopyDataFrom(const ZyFrame& other);

  // Links below `parent` (leaving any earlier parent) and takes its name as
  // the base name; refused when `parent` is this frame or linked below it.
  void LinkTo(ZyFrame& parent);
  void Unlink();
  ZyFrame* Parent() const { return m_parent; }
  const std::vector<ZyFrame*>& Linked() const { return m_linked; }

  ZyNode* Owner() const { return m_owner; }
  void SetOwner(ZyNode* node) { m_owner = node; }

  std::u16string name;
  std::u16string baseName;
  Matrix4 matrix = kIdentityMatrix4;
  // Set by cameras only.
  float fovDegrees = 0.0f;
  float fovRadians = 0.0f;
  std::array<float, 3> cameraRatios{};

 private:
  ZyFrame* m_parent = nullptr;
  std::vector<ZyFrame*> m_linked;
  ZyNode* m_owner = nullptr;
};

}  // namespace zy
