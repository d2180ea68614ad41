// The server registry.
#include "server/server_db.hpp"

namespace zy {

ZyServerDB::~ZyServerDB() { Clear(); }

ZyServer& ZyServerDB::Create(const std::u16string& name, int32_t rate_ms,
                             const ServerOpenSettings& settings) {
  // The old server is taken out under the lock but destroyed outside it. Its threads therefore
  // stop without blocking Find or Count, and its port is free before the new server binds.
  std::unique_ptr<ZyServer> old;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_servers.find(name);
    if (found != m_servers.end()) {
      old = std::move(found->second);
      m_servers.erase(found);
    }
  }
  old.reset();
  // The new server is built and opened without holding the lock, and is registered whatever
  // OpenServer returns.
  auto server = std::make_unique<ZyServer>(name, rate_ms, *m_clock);
  server->OpenServer(settings);
  ZyServer& created = *server;
  std::lock_guard<std::mutex> lock(m_lock);
  m_servers[name] = std::move(server);
  return created;
}

ZyServer* ZyServerDB::Find(std::u16string_view name) {
  std::lock_guard<std::mutex> lock(m_lock);
  auto found = m_servers.find(name);
  return found == m_servers.end() ? nullptr : found->second.get();
}

size_t ZyServerDB::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_servers.size();
}

// Moves all servers out under the lock and destroys them after releasing it, for the same reason
// as in Create.
void ZyServerDB::Clear() {
  std::map<std::u16string, std::unique_ptr<ZyServer>, std::less<>> servers;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    servers.swap(m_servers);
  }
  servers.clear();
}

}  // namespace zy
