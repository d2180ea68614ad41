// LodBasis: the level-of-detail basis field of view and the two factors it
// gives at the current field of view. With a basis set, a narrower field
// of view (zoomed in) brings items nearer for the level choice (distance
// factor = field of view / basis) and widens the region boxes of region
// levels (region factor = (basis / field of view)^2). Without a basis both
// factors are 1. Angles in radians.
#pragma once

namespace zy {

struct LodFactors {
  float distance = 1.0f;  // multiplies item distances for level choices
  float region = 1.0f;    // scales the region boxes of LOD type 0
};

class LodBasis {
 public:
  // Sets the basis and works the factors out at once for `field_of_view`.
  // 0 turns the basis off and sets both factors to 1. A negative or
  // non-finite basis is refused (false) and changes nothing.
  bool SetBasis(float radians, float field_of_view);
  // Called at every change of the field of view: with a basis set and a
  // field of view above 0, the factors follow it; otherwise (or when a
  // factor would not fit a float) they stay.
  void FieldOfViewChanged(float field_of_view);

  float Basis() const { return m_basis; }
  bool IsOn() const { return m_basis > 0.0f; }
  const LodFactors& Factors() const { return m_factors; }

 private:
  float m_basis = 0.0f;
  LodFactors m_factors;
};

}  // namespace zy
