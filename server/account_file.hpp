// ZyAccountFile: the registered accounts of a server kept in an SQLite file,
// so they survive the server and the program: each user name with the
// salted hash of its password (never the password). Only bound parameters
// reach the statements. Used by one account memory under its lock.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace zy {

class ZyAccountFile {
 public:
  ZyAccountFile() = default;
  virtual ~ZyAccountFile();
  ZyAccountFile(const ZyAccountFile&) = delete;
  ZyAccountFile& operator=(const ZyAccountFile&) = delete;

  // Opens (or creates) the file and its table; false, logged, on failure.
  bool Open(const std::string& path);
  bool IsOpen() const { return m_db != nullptr; }
  std::vector<std::pair<std::u16string, std::string>> LoadAll();
  // Adds the account; an existing name keeps its hash.
  bool Save(std::u16string_view user, const std::string& hash);

 private:
  void Close();
  sqlite3* m_db = nullptr;
};

// A file name for the account file: one plain name in the current folder,
// no folders, no "..", at most 64 characters.
bool IsPlainAccountFileName(std::u16string_view name);

}  // namespace zy
