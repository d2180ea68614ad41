// ZyServerSettings: what scripts set on a server (trigger scripts, the
// authentication rule, broadcast texts, database texts and the update
// statements they select). Written by the main thread, read by receive
// threads; every field is behind one lock, and readers get copies.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zy {

enum class ServerTrigger {
  kAuthClientSide,  // ONAUTH_CLIENTSIDE_SCRIPT
  kAuthServerSide,  // ONAUTH_SVRSIDE_SCRIPT
  kUserLength,      // ONAUTHFAIL_USERLENGTH
  kPassLength,      // ONAUTHFAIL_PASSLENGTH
  kUserNameInUse,   // ONAUTHFAIL_USERNAME_INUSE
  kUserAndPass,     // ONAUTHFAIL_USER_AND_PASS
  kInvalidUid,      // ONINVALID_UID
  kCount,
};
// The trigger of an identifier (exact case); nullopt for any other text.
std::optional<ServerTrigger> TriggerByIdentifier(std::u16string_view identifier);

using DatabaseTexts = std::array<std::u16string, 4>;

class ZyServerSettings {
 public:
  static constexpr int kDefaultAuthMode = 1;
  static constexpr int kDefaultMinimumLength = 5;
  static constexpr uint32_t kDefaultSessionTimeoutMs = 300000;

  virtual ~ZyServerSettings() = default;

  void SetTrigger(ServerTrigger trigger, std::u16string text);
  std::u16string Trigger(ServerTrigger trigger) const;
  void SetAuthMode(int mode);
  int AuthMode() const;
  void SetMinimumLength(int length);
  int MinimumLength() const;
  // 0 keeps silent sessions for ever.
  void SetSessionTimeoutMs(uint32_t ms);
  uint32_t SessionTimeoutMs() const;
  void SetBroadcastIdentifier(std::u16string text);
  void SetBroadcastSeparator(std::u16string text);
  void SetBroadcastVisualId(std::u16string text);
  // Stores the texts and kind; "MSSQL" and "MYSQL" choose the update
  // statements, any other kind keeps the ones there are.
  void SetOdbcParams(const DatabaseTexts& texts, std::u16string_view kind);
  DatabaseTexts DatabaseConnectionTexts() const;
  std::u16string LoginUpdateFormat() const;
  std::u16string AttributeUpdateFormat() const;

 private:
  mutable std::mutex m_settingsLock;  // every field below
  std::array<std::u16string, static_cast<size_t>(ServerTrigger::kCount)> m_triggers;
  int m_authMode = kDefaultAuthMode;
  int m_minimumLength = kDefaultMinimumLength;
  uint32_t m_sessionTimeoutMs = kDefaultSessionTimeoutMs;
  std::u16string m_broadcastIdentifier;
  std::u16string m_broadcastSeparator = u">";
  std::u16string m_broadcastVisualId = u"SVR_TEXT_TARGET";
  std::u16string m_databaseKind = u"MYSQL";
  DatabaseTexts m_databaseTexts;
  std::u16string m_loginUpdateFormat;
  std::u16string m_attributeUpdateFormat;
};

}  // namespace zy
