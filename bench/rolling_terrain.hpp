// The rolling grid terrain the world benchmarks share: cells x cells
// squares of `cell_size` feet centred on the origin, two upward-facing
// triangles each, on gentle sine hills a few feet high.
#pragma once

#include <cmath>
#include <vector>

#include "scene/world/oct_node.hpp"

namespace zy::bench {

inline float TerrainHeight(float x, float z) {
  return 3.0f * std::sin(x / 40.0f) * std::cos(z / 55.0f) + 1.5f * std::sin(z / 17.0f);
}

inline void AddRollingTerrain(std::vector<OctTriangle>& triangles, int cells, float cell_size) {
  auto point = [cells, cell_size](int i, int j) {
    const float x = (float(i) - cells / 2.0f) * cell_size;
    const float z = (float(j) - cells / 2.0f) * cell_size;
    return Point3{x, TerrainHeight(x, z), z};
  };
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const Point3 a = point(i, j), b = point(i + 1, j);
      const Point3 c = point(i, j + 1), d = point(i + 1, j + 1);
      triangles.push_back({1, {a, c, b}});  // facing up
      triangles.push_back({1, {d, b, c}});
    }
  }
}

}  // namespace zy::bench
