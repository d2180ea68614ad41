// ZyServerDB: the servers this process hosts.
#pragma once

namespace zy {

class ZyServerDB {
 public:
  virtual ~ZyServerDB() = default;
};

}  // namespace zy
