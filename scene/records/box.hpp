// ZyBox: an axis-aligned box, embedded in visuals, meshes and world objects.
// The record interleaves the axes: min.x, max.x, min.y, max.y, min.z, max.z.
// Bounds are copied often, so it copies its corners (never archive state).
#pragma once

#include "assets/file_io.hpp"
#include "base/matrix4.hpp"

namespace zy {

class ZyBox : public ZyFileIO {
 public:
  ZyBox() = default;
  ZyBox(Point3 min_corner, Point3 max_corner) : min(min_corner), max(max_corner) {}
  ZyBox(const ZyBox& other) : ZyFileIO(), min(other.min), max(other.max) {}
  ZyBox& operator=(const ZyBox& other) {
    min = other.min;
    max = other.max;
    return *this;
  }
  ~ZyBox() override;
  bool Serialize(ZyFileIO& file) override;

  // The box around this box's eight corners moved by `m`.
  void SetToPlaced(const ZyBox& box, const Matrix4& m);
  void Extend(const ZyBox& box);
  void Grow(float margin);

  Point3 min;
  Point3 max;
};

}  // namespace zy
