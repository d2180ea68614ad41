// What the drawing tests share: reading fixture files, the demo's ball, and
// where a point in front of the default camera (at the origin looking along
// -Z, 60 degrees vertically) shows on the 640 x 480 window.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/client_runner.hpp"

namespace zy::e2e {

inline std::string ReadFixtureBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The demo's converted ball ("DemoBall") and its texture, placed in the run
// folder the way the demo ships them.
inline void AddDemoBallFiles(ClientRunOptions& options) {
  const std::filesystem::path demo = ZY_DEMO_DIR;
  options.files["Assets/demo_ball.dvb"] = ReadFixtureBytes(demo / "Assets/demo_ball.dvb");
  options.files["Images/demo_ball.png"] = ReadFixtureBytes(demo / "Images/demo_ball.png");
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
