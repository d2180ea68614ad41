// A body's tuning: shared defaults until the body gets its own.
#include "scene/entity/physics_body.hpp"

namespace zy {

const ZyBodyTuning& ZyPhysicsBody::Tuning() const {
  static const ZyBodyTuning kDefaults;
  return m_tuning ? *m_tuning : kDefaults;
}

ZyBodyTuning& ZyPhysicsBody::EditTuning() {
  if (!m_tuning) m_tuning = std::make_unique<ZyBodyTuning>();
  return *m_tuning;
}

}  // namespace zy
