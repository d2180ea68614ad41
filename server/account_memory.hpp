// ZyAccountMemory: the user names registered with a server (authentication
// mode 1) and a salted, slow hash of each one's password, kept for the
// server's lifetime, or in an account file across restarts. Without a
// database this is what tells the owner of a name from someone else using it.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/account_file.hpp"

namespace zy {

struct PasswordHashCost {
  uint64_t operations;
  size_t memoryBytes;
  static PasswordHashCost Interactive();
  // The smallest cost the hash accepts: benchmarks and tests only.
  static PasswordHashCost Minimum();
};

class ZyAccountMemory {
 public:
  enum class Check { kUnknown, kMatch, kMismatch, kFailed };

  explicit ZyAccountMemory(PasswordHashCost cost = PasswordHashCost::Interactive());
  virtual ~ZyAccountMemory() = default;

  // Tells whether the name is known and, when it is, whether the password
  // is its password.
  Check Verify(std::u16string_view user, std::u16string_view password) const;
  // Remembers a new name with its password. When another login registered
  // the name first, the password is checked against that one instead.
  Check Register(std::u16string_view user, std::u16string_view password);
  bool Knows(std::u16string_view user) const;
  size_t Count() const;
  void SetCost(PasswordHashCost cost);
  // Keeps the accounts in the SQLite file `path` from now on: the ones it
  // holds are loaded (names known already keep theirs), new ones are added
  // to it. False, logged, when the file cannot be used.
  bool KeepInFile(const std::string& path);

 private:
  mutable std::mutex m_lock;
  PasswordHashCost m_cost;
  std::map<std::u16string, std::string, std::less<>> m_hashes;
  ZyAccountFile m_file;
};

}  // namespace zy
