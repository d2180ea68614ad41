// ZyDbMemSync: a synchronised table, rows kept in memory and mirrored into
// a database table, with its own lock and database interface. It becomes
// usable only once its database connection succeeds, which this server's
// database interface never does: until then every row operation logs that
// the table is not initialised and changes nothing. ZyDbSyncTables holds a
// server's tables by name.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/database_interface.hpp"
#include "server/server_settings.hpp"

namespace zy {

struct DbSyncColumn {
  std::u16string name;
  std::u16string type;  // String, Matrix, Indexed, Key, text, int or float
};

class ZyDbMemSync {
 public:
  ZyDbMemSync(std::u16string name, std::u16string table)
      : m_name(std::move(name)), m_table(std::move(table)) {}
  virtual ~ZyDbMemSync() = default;

  bool AddColumn(std::u16string_view name, std::u16string_view type);
  // Needs the three connection texts and a column; connects, then creates
  // the table and its indexes and loads its rows.
  bool Initialize(const DatabaseTexts& texts);
  bool Initialized() const;

  bool InsertRow(const std::vector<std::u16string>& values, bool no_duplicate);
  // The row whose `key_column` is `key`; its `column` becomes `value`.
  bool UpdateValue(std::u16string_view key_column, std::u16string_view key,
                   std::u16string_view column, std::u16string_view value);
  std::optional<std::u16string> GetValue(std::u16string_view key_column, std::u16string_view key,
                                         std::u16string_view column);
  bool Delete(std::u16string_view key_column, std::u16string_view key);
  // The rows whose `key_column` is `key`, as "|"-separated columns, each
  // row followed by ";".
  std::optional<std::u16string> WriteDataCollection(std::u16string_view key_column,
                                                    std::u16string_view key);

  // The statement that creates the table for the columns given.
  static std::u16string CreateTableStatement(std::u16string_view table,
                                             const std::vector<DbSyncColumn>& columns);

 private:
  bool Ready(std::u16string_view operation) const;
  int ColumnIndex(std::u16string_view name) const;

  const std::u16string m_name;
  const std::u16string m_table;
  mutable std::mutex m_lock;
  std::vector<DbSyncColumn> m_columns;
  std::vector<std::vector<std::u16string>> m_rows;
  uint32_t m_rowCounter = 0;
  bool m_initialized = false;
  ZyServerDatabase m_database;
};

class ZyDbSyncTables {
 public:
  virtual ~ZyDbSyncTables() = default;
  // Null when the name is taken.
  ZyDbMemSync* Add(std::u16string_view name, std::u16string_view table);
  ZyDbMemSync* Find(std::u16string_view name);

 private:
  std::mutex m_lock;
  std::map<std::u16string, std::unique_ptr<ZyDbMemSync>, std::less<>> m_tables;
};

}  // namespace zy
