// The client registry.
#include "net/client_db.hpp"

namespace zy {

// Clear destroys every client, and with it their threads, while the map and its mutex still exist.
ZyClientDB::~ZyClientDB() { Clear(); }

// The old client is taken out under the lock but destroyed after the lock is released, so joining
// its threads never happens with m_lock held.
ZyClient& ZyClientDB::Connect(const std::u16string& name, const ClientSettings& settings) {
  std::unique_ptr<ZyClient> old;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_clients.find(name);
    if (found != m_clients.end()) {
      old = std::move(found->second);
      m_clients.erase(found);
    }
  }
  old.reset();  // its threads are joined before the new socket binds
  // The new client is built outside the lock. If another Connect stored the same name meanwhile,
  // the assignment below destroys that client under the lock.
  auto client = std::make_unique<ZyClient>(name, m_poster, settings, *m_clock);
  ZyClient& created = *client;
  std::lock_guard<std::mutex> lock(m_lock);
  m_clients[name] = std::move(client);
  return created;
}

// The pointer stays valid only until a later Connect or Clear destroys that client.
ZyClient* ZyClientDB::Find(std::u16string_view name) {
  std::lock_guard<std::mutex> lock(m_lock);
  auto found = m_clients.find(name);
  return found == m_clients.end() ? nullptr : found->second.get();
}

size_t ZyClientDB::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_clients.size();
}

// The swap empties the registry under the lock; the clients are destroyed at the clear below,
// outside it.
void ZyClientDB::Clear() {
  std::map<std::u16string, std::unique_ptr<ZyClient>, std::less<>> clients;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    clients.swap(m_clients);
  }
  clients.clear();
}

void ZyClientDB::PostExternalMessage(ExternalMessage message) {
  std::lock_guard<std::mutex> lock(m_externalLock);
  // At 1024 records the oldest is dropped before the new one is appended, so the list never grows
  // past the limit.
  if (m_external.size() >= kExternalMessageLimit) m_external.erase(m_external.begin());
  m_external.push_back(std::move(message));
}

std::vector<ExternalMessage> ZyClientDB::ExternalMessages() const {
  std::lock_guard<std::mutex> lock(m_externalLock);
  return m_external;
}

}  // namespace zy
