// Synchronised tables: columns, initialisation and the row operations.
#include "server/db_mem_sync.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/statement_text.hpp"

namespace zy {
namespace {

// Folds only ASCII capitals; other units compare as they are.
char16_t DbSyncFold(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') ? char16_t(unit - u'A' + u'a') : unit;
}

// Whole-text match that ignores case: "INT" matches "int", but "integer" does not.
bool DbSyncTypeIs(std::u16string_view type, std::u16string_view name) {
  return type.size() == name.size() &&
         std::equal(type.begin(), type.end(), name.begin(),
                    [](char16_t a, char16_t b) { return DbSyncFold(a) == DbSyncFold(b); });
}

// Each SQL type text starts with the two tabs that follow the column name; an unknown type gives
// an empty text, so that column is written with no type.
std::u16string_view DbSyncTypeText(std::u16string_view type) {
  for (std::u16string_view text : {u"String", u"Matrix", u"Indexed", u"Key"}) {
    if (DbSyncTypeIs(type, text)) return u"\t\tNVARCHAR(100)";
  }
  if (DbSyncTypeIs(type, u"text")) return u"\t\tTEXT";
  if (DbSyncTypeIs(type, u"int")) return u"\t\tBIGINT";
  if (DbSyncTypeIs(type, u"float")) return u"\t\tDECIMAL(10,4)";
  return u"";
}

// Columns of these two types get an index in Initialize; the "uid" column is "int" and gets none.
bool DbSyncIsKey(const DbSyncColumn& column) {
  return DbSyncTypeIs(column.type, u"Indexed") || DbSyncTypeIs(column.type, u"Key");
}

}  // namespace

bool ZyDbMemSync::AddColumn(std::u16string_view name, std::u16string_view type) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Columns are fixed once initialised, because InsertRow counts values against them.
  if (m_initialized) {
    LogLinePair(u"DBMemSyc cannot add columns after it has been initialized", name);
    return false;
  }
  m_columns.push_back({std::u16string(name), std::u16string(type)});
  return true;
}

std::u16string ZyDbMemSync::CreateTableStatement(std::u16string_view table,
                                                 const std::vector<DbSyncColumn>& columns) {
  std::u16string statement = u"CREATE TABLE " + std::u16string(table) + u" (";
  for (const DbSyncColumn& column : columns) {
    if (column.name == u"uid") continue;
    statement += column.name;
    statement += DbSyncTypeText(column.type);
    statement += u',';
  }
  // Leaves out the "uid" column and ends with CreateTime: columns name (String) and score (int) in
  // table T give "CREATE TABLE T (name\t\tNVARCHAR(100),score\t\tBIGINT,CreateTime\tTIMESTAMP NOT
  // NULL\tDEFAULT CURRENT_TIMESTAMP)".
  return statement + u"CreateTime\tTIMESTAMP NOT NULL\tDEFAULT CURRENT_TIMESTAMP)";
}

// Checks run in order: the first three texts, then the columns, then the connection. Any failure
// returns before "uid" is appended or m_initialized is set, so a later call can try again.
bool ZyDbMemSync::Initialize(const DatabaseTexts& texts) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_initialized) {
    LogLine(u" DBMemSyc is already initialized");
    return false;
  }
  static constexpr std::u16string_view kMissing[] = {
      u" DBMemSyc Initialize failed, odcbConnName not set",
      u" DBMemSyc Initialize failed, odbcUserID not set",
      u" DBMemSyc Initialize failed, odbcPassword not set"};
  for (size_t i = 0; i < 3; ++i) {
    if (texts[i].empty()) {
      LogLine(kMissing[i]);
      return false;
    }
  }
  if (m_columns.empty()) {
    LogLine(u" DBMemSyc Initialize failed, must have at least one column specified");
    return false;
  }
  if (!m_database.Connect(texts)) {
    LogLinePair(u" DBMemSyc Initialize failed, odbc cannot connect to", texts[0]);
    return false;
  }
  // Appended only after a successful connection, so a failed attempt adds nothing; from here on
  // each row carries this column as its last value.
  m_columns.push_back({u"uid", u"int"});
  // The table, index and select statements are only logged when they fail; initialisation still
  // succeeds.
  if (!m_database.ExecSqlQuery(CreateTableStatement(m_table, m_columns))) {
    LogLinePair(u"DBMemSyc Initialize CreateTable Failed, table may already exist", m_table);
  }
  for (const DbSyncColumn& column : m_columns) {
    if (!DbSyncIsKey(column)) continue;
    const std::u16string index = u"CREATE INDEX " + column.name + u"_ind ON " + m_table + u" (" +
                                 column.name + u")";
    if (!m_database.ExecSqlQuery(index)) {
      LogLinePair(u"DBMemSyc Initialize CreateIndex Failed,", index);
    }
  }
  if (!m_database.ExecSqlQuery(u"select * from " + m_table)) {
    LogLinePair(u"SyncWithDB ExecSql query failed", m_table);
  }
  m_initialized = true;
  return true;
}

bool ZyDbMemSync::Initialized() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_initialized;
}

// The caller holds the lock.
bool ZyDbMemSync::Ready(std::u16string_view operation) const {
  // Row operations call this under their own lock; taking m_lock here would deadlock on the
  // non-recursive std::mutex.
  if (m_initialized) return true;
  LogLine(u" DBMemSyc failed " + std::u16string(operation) +
          u", system has not been initialized");
  return false;
}

// The first column with the name, or -1; callers hold the lock.
int ZyDbMemSync::ColumnIndex(std::u16string_view name) const {
  for (size_t i = 0; i < m_columns.size(); ++i) {
    if (m_columns[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool ZyDbMemSync::InsertRow(const std::vector<std::u16string>& values, bool no_duplicate) {
  std::lock_guard<std::mutex> lock(m_lock);
  const std::u16string_view operation = no_duplicate ? u"InsertRowNoDup" : u"InsertRow";
  if (!Ready(operation)) return false;
  // "uid" is filled by the table itself.
  if (values.size() + 1 != m_columns.size()) {
    // With columns a and b plus the appended uid, a row takes exactly two values.
    LogLineNumber(u" DBMemSyc failed " + std::u16string(operation) + u", incorrect column count:",
                  static_cast<long long>(values.size()));
    return false;
  }
  if (no_duplicate && std::find(m_rows.begin(), m_rows.end(), values) != m_rows.end()) {
    return false;
  }
  // Builds "insert into T values('v1','v2')", with each value passed through FillStatement.
  std::u16string statement = u"insert into " + m_table + u" values('";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) statement += u"','";
    statement += FillStatement(u"%s", {values[i]});
  }
  statement += u"')";
  // The row is kept in memory before the statement runs, whatever the statement returns, and the
  // method reports true from here on.
  m_rows.push_back(values);
  // The counter is incremented before use, so the first row gets "1".
  m_rows.back().push_back(FormatUnsigned(++m_rowCounter));  // the "uid" column
  m_database.ExecSqlQuery(statement);
  return true;
}

bool ZyDbMemSync::UpdateValue(std::u16string_view key_column, std::u16string_view key,
                              std::u16string_view column, std::u16string_view value) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Checked before Ready, so an empty column name is reported even on an uninitialised table.
  if (column.empty()) {
    LogLine(u" DBMemSyc failed UpdateValue_safe, column name is NULL");
    return false;
  }
  if (!Ready(u"UpdateValue_safe")) return false;
  const int key_index = ColumnIndex(key_column);
  const int index = ColumnIndex(column);
  if (key_index < 0 || index < 0) {
    // When both columns are missing, the log names the column being updated.
    LogLinePair(u" DBMemSyc failed UpdateValue_safe, column name doesnt exist",
                index < 0 ? column : key_column);
    return false;
  }
  bool changed = false;
  // Every row whose key matches is changed, not only the first.
  for (auto& row : m_rows) {
    if (row[size_t(key_index)] != key) continue;
    row[size_t(index)] = value;
    changed = true;
  }
  // One statement covers all matched rows, and none is sent when nothing matched. The result is
  // true even if the value was already equal.
  if (changed) {
    m_database.ExecSqlQuery(FillStatement(u"update %s set %s = '%s' where %s = '%s'",
                                          {m_table, column, value, key_column, key}));
  }
  return changed;
}

std::optional<std::u16string> ZyDbMemSync::GetValue(std::u16string_view key_column,
                                                    std::u16string_view key,
                                                    std::u16string_view column) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!Ready(u"GetValue_safe")) return std::nullopt;
  const int key_index = ColumnIndex(key_column);
  const int index = ColumnIndex(column);
  // An unknown column gives nullopt with no log line, the same as no matching row.
  if (key_index < 0 || index < 0) return std::nullopt;
  for (const auto& row : m_rows) {
    if (row[size_t(key_index)] == key) return row[size_t(index)];
  }
  return std::nullopt;
}

bool ZyDbMemSync::Delete(std::u16string_view key_column, std::u16string_view key) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!Ready(u"Delete_safe")) return false;
  const int key_index = ColumnIndex(key_column);
  if (key_index < 0) {
    LogLinePair(u" DBMemSyc failed Exists, column name doesnt exist", key_column);
    return false;
  }
  // Removes every row with the key; the delete statement runs only if some row was removed.
  const size_t removed = std::erase_if(
      m_rows, [&](const auto& row) { return row[size_t(key_index)] == key; });
  if (removed > 0) {
    m_database.ExecSqlQuery(
        FillStatement(u"delete from %s where %s = '%s'", {m_table, key_column, key}));
  }
  return removed > 0;
}

std::optional<std::u16string> ZyDbMemSync::WriteDataCollection(std::u16string_view key_column,
                                                               std::u16string_view key) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!Ready(u"WriteDataCollection_safe")) return std::nullopt;
  const int key_index = ColumnIndex(key_column);
  if (key_index < 0) return std::nullopt;
  std::u16string out;
  for (const auto& row : m_rows) {
    if (row[size_t(key_index)] != key) continue;
    // Each matching row's values are joined by "|" and ended by ";", with uid last: rows {a,b,1}
    // and {c,d,2} give "a|b|1;c|d|2;". No match gives an empty text, and an unknown key column
    // gives nullopt.
    for (size_t i = 0; i < row.size(); ++i) out += (i > 0 ? u"|" : u"") + row[i];
    out += u';';
  }
  return out;
}

ZyDbMemSync* ZyDbSyncTables::Add(std::u16string_view name, std::u16string_view table) {
  std::lock_guard<std::mutex> lock(m_lock);
  // try_emplace with nullptr reserves the name first; a name already present returns nullptr and
  // leaves its table untouched.
  auto [it, added] = m_tables.try_emplace(std::u16string(name), nullptr);
  if (!added) return nullptr;
  it->second = std::make_unique<ZyDbMemSync>(std::u16string(name), std::u16string(table));
  return it->second.get();
}

ZyDbMemSync* ZyDbSyncTables::Find(std::u16string_view name) {
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_tables.find(name);
  return it == m_tables.end() ? nullptr : it->second.get();
}

}  // namespace zy
