#include "audio/listener.hpp"

namespace zy {

// Row vectors: a direction d turns to d * R, so (0, 0, -1) gives minus the
// third row and (0, 1, 0) the second.
std::array<float, 6> ListenerOrientation(const Matrix4& m) {
  return {-m[8], -m[9], -m[10], m[4], m[5], m[6]};
}

}  // namespace zy
