// ZyServerDatabase: the server's database interface, built without a back
// end. Every statement is handed here and fails with one log line, which is
// what fixes the login behaviour of a server without a database.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zy {

class ZyServerDatabase {
 public:
  virtual ~ZyServerDatabase() = default;

  bool ExecSqlQuery(std::u16string_view statement);
  bool QueryHasRows(std::u16string_view statement);

  // The connection texts of SVRSetODBCParams; nothing connects with them.
  void SetConnectionTexts(const std::array<std::u16string, 4>& texts);
  const std::array<std::u16string, 4>& ConnectionTexts() const { return m_texts; }
  bool Connected() const { return m_connected; }
  // Keeps the texts; without a back end nothing connects.
  bool Connect(const std::array<std::u16string, 4>& texts);
  void Disconnect() { m_connected = false; }

 private:
  std::array<std::u16string, 4> m_texts;
  bool m_connected = false;
};

}  // namespace zy
