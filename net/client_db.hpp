// ZyClientDB: the client connections of this process.
#pragma once

namespace zy {

class ZyClientDB {
 public:
  virtual ~ZyClientDB() = default;
};

}  // namespace zy
