// The database interface without a back end.
#include "server/database_interface.hpp"

#include "platform/log.hpp"

namespace zy {
namespace {

// The statement is never logged: login statements carry passwords.
bool NoDatabase() {
  LogLine(u"DB classes are not being used because _ZY_NODB has been defined");
  return false;
}

}  // namespace

bool ZyServerDatabase::ExecSqlQuery(std::u16string_view) { return NoDatabase(); }

bool ZyServerDatabase::QueryHasRows(std::u16string_view) { return NoDatabase(); }

bool ZyServerDatabase::Connect(const std::array<std::u16string, 4>& texts) {
  m_texts = texts;
  m_connected = false;
  return false;
}

void ZyServerDatabase::SetConnectionTexts(const std::array<std::u16string, 4>& texts) {
  m_texts = texts;
}

}  // namespace zy
