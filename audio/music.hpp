// ZyMusic: music files and streamed Ogg audio.
#pragma once

#include <string>

namespace zy {

class ZyMusic {
 public:
  virtual ~ZyMusic() = default;
  std::u16string soundFolder;
};

}  // namespace zy
