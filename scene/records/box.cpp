// ZyBox record and the bounds arithmetic visuals use before they are written.
#include "scene/records/box.hpp"

#include <algorithm>

#include "scene/records/record_stream.hpp"

namespace zy {

ZyBox::~ZyBox() = default;

bool ZyBox::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  s.Float(min.x).Float(max.x).Float(min.y).Float(max.y).Float(min.z).Float(max.z);
  return s.Ok();
}

void ZyBox::SetToPlaced(const ZyBox& box, const Matrix4& m) {
  bool first = true;
  // Bits 0, 1 and 2 of corner pick max or min on x, y and z. For example, corner 5 (binary 101) is
  // (max.x, min.y, max.z), and the loop visits all eight combinations.
  for (int corner = 0; corner < 8; ++corner) {
    const Point3 p = TransformPoint(
        m, {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
            (corner & 4) ? box.max.z : box.min.z});
    // The first placed corner seeds both min and max, so this box's earlier bounds play no part in
    // the result.
    if (first) {
      min = max = p;
      first = false;
      continue;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
}

// This takes the per-axis minimum and maximum, so the result encloses both boxes.
void ZyBox::Extend(const ZyBox& box) {
  min = {std::min(min.x, box.min.x), std::min(min.y, box.min.y), std::min(min.z, box.min.z)};
  max = {std::max(max.x, box.max.x), std::max(max.y, box.max.y), std::max(max.z, box.max.z)};
}

// A negative margin shrinks the box, and it can leave min above max.
void ZyBox::Grow(float margin) {
  min = {min.x - margin, min.y - margin, min.z - margin};
  max = {max.x + margin, max.y + margin, max.z + margin};
}

}  // namespace zy
