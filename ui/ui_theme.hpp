// ZyUiTheme: textures and colours of the in-engine user interface.
#pragma once

namespace zy {

class ZyUiTheme {
 public:
  virtual ~ZyUiTheme() = default;
};

}  // namespace zy
