// ZyServerDB: the servers this process hosts, one per name. Creating a
// server under a name in use destroys the old one first, so its threads
// are gone and its port is free before the new one binds.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "server/server.hpp"

namespace zy {

class ZyServerDB {
 public:
  ZyServerDB() = default;
  virtual ~ZyServerDB();
  ZyServerDB(const ZyServerDB&) = delete;
  ZyServerDB& operator=(const ZyServerDB&) = delete;

  void SetClock(Clock& clock) { m_clock = &clock; }
  // Registered whether or not it could bind.
  ZyServer& Create(const std::u16string& name, int32_t rate_ms, const ServerOpenSettings& settings);
  ZyServer* Find(std::u16string_view name);
  size_t Count() const;
  void Clear();

 private:
  Clock* m_clock = &ProcessClock();
  mutable std::mutex m_lock;
  std::map<std::u16string, std::unique_ptr<ZyServer>, std::less<>> m_servers;
};

}  // namespace zy
