// ZyClientDB: the client connections of this process, one per name, and the
// external message list that PostExternalMsg appends to. Destroying a
// client stops its worker and receive threads first.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/client.hpp"

namespace zy {

struct ExternalMessage {
  int commandId = 0;
  std::u16string text;
  std::u16string first;
  std::u16string second;
};

class ZyClientDB {
 public:
  // Nothing reads the external list; it keeps the newest records only.
  static constexpr size_t kExternalMessageLimit = 1024;

  ZyClientDB() = default;
  virtual ~ZyClientDB();
  ZyClientDB(const ZyClientDB&) = delete;
  ZyClientDB& operator=(const ZyClientDB&) = delete;

  void SetPoster(NetCommandPoster poster) { m_poster = std::move(poster); }
  void SetClock(Clock& clock) { m_clock = &clock; }

  // Creates the client, destroying one of the same name first.
  ZyClient& Connect(const std::u16string& name, const ClientSettings& settings);
  ZyClient* Find(std::u16string_view name);
  size_t Count() const;
  void Clear();

  void PostExternalMessage(ExternalMessage message);
  std::vector<ExternalMessage> ExternalMessages() const;

 private:
  NetCommandPoster m_poster;
  Clock* m_clock = &ProcessClock();
  mutable std::mutex m_lock;
  std::map<std::u16string, std::unique_ptr<ZyClient>, std::less<>> m_clients;
  mutable std::mutex m_externalLock;
  std::vector<ExternalMessage> m_external;
};

}  // namespace zy
