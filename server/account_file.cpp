// The SQLite account file.
#include "server/account_file.hpp"

#include <sqlite3.h>

#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// A prepared statement that is finalised when it goes.
class AccountStatement {
 public:
  // On a failed prepare the statement stays null; callers check get() before use, and
  // sqlite3_finalize accepts null.
  AccountStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) m_statement = nullptr;
  }
  ~AccountStatement() { sqlite3_finalize(m_statement); }
  AccountStatement(const AccountStatement&) = delete;
  AccountStatement& operator=(const AccountStatement&) = delete;
  sqlite3_stmt* get() const { return m_statement; }

 private:
  sqlite3_stmt* m_statement = nullptr;
};

}  // namespace

ZyAccountFile::~ZyAccountFile() { Close(); }

void ZyAccountFile::Close() {
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
}

bool ZyAccountFile::Open(const std::string& path) {
  // Any earlier file is closed first, so one object holds at most one connection.
  Close();
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    LogLinePair(u"ZyServer account file cannot be opened", Utf8ToUtf16(path));
    // sqlite3_open_v2 can hand back a handle even when it fails, so Close releases it and resets
    // m_db.
    Close();
    return false;
  }
  const char* create =
      "CREATE TABLE IF NOT EXISTS accounts (name TEXT PRIMARY KEY NOT NULL, hash TEXT NOT NULL)";
  if (sqlite3_exec(m_db, create, nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogLinePair(u"ZyServer account file has no account table", Utf8ToUtf16(path));
    Close();
    return false;
  }
  return true;
}

std::vector<std::pair<std::u16string, std::string>> ZyAccountFile::LoadAll() {
  std::vector<std::pair<std::u16string, std::string>> accounts;
  if (!m_db) return accounts;
  AccountStatement select(m_db, "SELECT name, hash FROM accounts");
  if (!select.get()) return accounts;
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    const auto* hash = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
    // Rows with a null column are skipped. Names are converted to UTF-16; hashes are kept as UTF-8
    // bytes.
    if (name && hash) accounts.emplace_back(Utf8ToUtf16(name), hash);
  }
  return accounts;
}

bool ZyAccountFile::Save(std::u16string_view user, const std::string& hash) {
  if (!m_db) return false;
  // OR IGNORE leaves an existing name with its old hash, and the step still ends with SQLITE_DONE,
  // so true is returned.
  AccountStatement insert(m_db, "INSERT OR IGNORE INTO accounts (name, hash) VALUES (?1, ?2)");
  if (!insert.get()) return false;
  const std::string name = Utf16ToUtf8(user);
  // SQLITE_TRANSIENT makes SQLite copy the bound text, so the statement does not depend on these
  // strings' lifetime.
  sqlite3_bind_text(insert.get(), 1, name.c_str(), static_cast<int>(name.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_text(insert.get(), 2, hash.c_str(), static_cast<int>(hash.size()),
                    SQLITE_TRANSIENT);
  if (sqlite3_step(insert.get()) != SQLITE_DONE) {
    LogLinePair(u"ZyServer account file cannot keep the account of", user);
    return false;
  }
  return true;
}

bool IsPlainAccountFileName(std::u16string_view name) {
  // Accepts at most 64 UTF-16 units with no separator, control unit or "..". ".hidden" passes,
  // while "a..b" and "x/y" fail.
  if (name.empty() || name.size() > 64 || name == u"." || name == u"..") return false;
  for (char16_t unit : name) {
    if (unit == u'/' || unit == u'\\' || unit < 0x20) return false;
  }
  return name.find(u"..") == std::u16string_view::npos;
}

}  // namespace zy
