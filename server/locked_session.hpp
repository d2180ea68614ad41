// ZyLockedSession: a session found by its uid, handed out together with
// that uid's lock of the UID pool, so the session is used only while the
// lock is held. Empty (and holding no lock) when there was no session.
#pragma once

#include <memory>
#include <mutex>

#include "server/session.hpp"

namespace zy {

class ZyLockedSession {
 public:
  ZyLockedSession() = default;
  ZyLockedSession(std::unique_lock<std::recursive_mutex> lock, std::shared_ptr<ZySession> session)
      : m_lock(std::move(lock)), m_session(std::move(session)) {}
  explicit operator bool() const { return m_session != nullptr; }
  ZySession* operator->() const { return m_session.get(); }
  ZySession& operator*() const { return *m_session; }
  const std::shared_ptr<ZySession>& Shared() const { return m_session; }

 private:
  std::unique_lock<std::recursive_mutex> m_lock;
  std::shared_ptr<ZySession> m_session;
};

}  // namespace zy
