// The level-of-detail factors from the basis and the field of view.
#include "render/gl/lod_basis.hpp"

#include <cmath>

namespace zy {

bool LodBasis::SetBasis(float radians, float field_of_view) {
  if (!std::isfinite(radians) || radians < 0.0f) return false;
  m_basis = radians;
  if (!IsOn()) {
    m_factors = {};
    return true;
  }
  FieldOfViewChanged(field_of_view);
  return true;
}

void LodBasis::FieldOfViewChanged(float field_of_view) {
  if (!IsOn() || !std::isfinite(field_of_view) || !(field_of_view > 0.0f)) return;
  const float ratio = m_basis / field_of_view;
  const LodFactors factors{field_of_view / m_basis, ratio * ratio};
  // Angles too far apart for a float (a basis of almost nothing) keep the
  // factors as they were.
  if (std::isfinite(factors.distance) && std::isfinite(factors.region) && factors.distance > 0.0f &&
      factors.region > 0.0f) {
    m_factors = factors;
  }
}

}  // namespace zy
