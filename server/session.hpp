// ZySession: one logged-in user of a server: where replies go, its uids,
// the three message lists of its traffic, its reply buffer and attributes.
// Fields other than the lists and attributes are used under the session's
// uid lock.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <memory>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/duplicate_filter.hpp"
#include "net/message_list.hpp"
#include "script/dyn/dyn_value.hpp"
#include "server/session_attributes.hpp"

namespace zy {

class ZySession {
 public:
  ZySession(Clock& clock, size_t package_size)
      : guarenteedOutBox(clock),
        nonGuarenteedOutBox(clock),
        recentGuarenteedMsgs(clock),
        sendBuffer(package_size),
        m_attributes(clock) {}
  virtual ~ZySession() = default;
  ZySession(const ZySession&) = delete;
  ZySession& operator=(const ZySession&) = delete;

  sockaddr_in address{};
  std::u16string ipText;
  std::u16string userName;
  uint32_t uid = 0;
  uint32_t publicUid = 0;
  uint32_t created = 0;
  std::atomic<uint32_t> lastHeard{0};
  bool local = false;
  bool databaseBacked = true;
  ZyMessageList guarenteedOutBox;
  ZyMessageList nonGuarenteedOutBox;
  ZyDuplicateFilter recentGuarenteedMsgs;
  std::vector<uint8_t> sendBuffer;
  ZySessionAttributes m_attributes;
  // The dynamic values this session's own scripts made, kept between its
  // scripts and out of every other session's reach.
  std::vector<std::unique_ptr<DynValue>> scriptValues;
  // Where the session is filed (channel, text), so it can be taken out of
  // every channel again.
  std::vector<std::pair<int, std::u16string>> filings;
};

}  // namespace zy
