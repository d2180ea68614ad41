// What the drawing tests share: reading fixture files, and where a point in
// front of the default camera (at the origin looking along -Z, 60 degrees
// vertically) shows on the 640 x 480 window.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zy::e2e {

inline std::string ReadFixtureBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

inline ScreenPoint ProjectToWindow(double x, double y, double z) {
  const double focal = 240.0 / std::tan(30.0 * 3.14159265358979 / 180.0);
  return {static_cast<int>(std::lround(320.0 + focal * x / -z)),
          static_cast<int>(std::lround(240.0 - focal * y / -z))};
}

}  // namespace zy::e2e
