// Password hashes through libsodium's crypto_pwhash (Argon2id with a random
// salt per name). Hashing runs outside the lock: it is slow on purpose.
#include "server/account_memory.hpp"

#include <sodium.h>

#include <optional>

#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// The function-local static runs sodium_init once, even when first calls race, and keeps its
// result, so a failed start makes every later hash refuse rather than retry.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// crypto_pwhash_str writes a NUL-terminated text that carries the algorithm, the cost and a fresh
// random salt, so this string alone is all Matches needs later; nullopt when libsodium cannot
// start or hashing fails.
std::optional<std::string> HashPassword(std::u16string_view password, PasswordHashCost cost) {
  if (!SodiumReady()) return std::nullopt;
  const std::string utf8 = Utf16ToUtf8(password);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, utf8.data(), utf8.size(), cost.operations, cost.memoryBytes) != 0) {
    return std::nullopt;
  }
  return std::string(out);
}

// The cost and salt are read back from the stored hash, so hashes made before a SetCost, or loaded
// from the file, still verify.
bool Matches(const std::string& hash, std::u16string_view password) {
  const std::string utf8 = Utf16ToUtf8(password);
  return crypto_pwhash_str_verify(hash.c_str(), utf8.data(), utf8.size()) == 0;
}

}  // namespace

PasswordHashCost PasswordHashCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::Minimum() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

ZyAccountMemory::ZyAccountMemory(PasswordHashCost cost) : m_cost(cost) {}

void ZyAccountMemory::SetCost(PasswordHashCost cost) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_cost = cost;
}

// The hash is copied out under the lock and checked after the lock is released, so a slow
// verification never holds up other logins.
ZyAccountMemory::Check ZyAccountMemory::Verify(std::u16string_view user,
                                               std::u16string_view password) const {
  std::string hash;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_hashes.find(user);
    if (found == m_hashes.end()) return Check::kUnknown;
    hash = found->second;
  }
  return Matches(hash, password) ? Check::kMatch : Check::kMismatch;
}

ZyAccountMemory::Check ZyAccountMemory::Register(std::u16string_view user,
                                                 std::u16string_view password) {
  PasswordHashCost cost;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    cost = m_cost;
  }
  const std::optional<std::string> hash = HashPassword(password, cost);
  if (!hash) {
    LogLinePair(u"ZyServer password hash failed, login refused for user", user);
    return Check::kFailed;
  }
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // emplace inserts only when the name is still absent, and only the hash that won the insertion
    // is written to the file, inside the same lock.
    if (m_hashes.emplace(std::u16string(user), *hash).second) {
      m_file.Save(user, *hash);
      return Check::kMatch;
    }
  }
  return Verify(user, password);  // registered by a login that ran meanwhile
}

// File entries go in first and emplace never overwrites, so a name already in memory keeps its
// memory hash; then every remembered name is written back, and Save leaves any name the file
// already holds untouched.
bool ZyAccountMemory::KeepInFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_file.Open(path)) return false;
  for (auto& [user, hash] : m_file.LoadAll()) m_hashes.emplace(std::move(user), std::move(hash));
  for (const auto& [user, hash] : m_hashes) m_file.Save(user, hash);
  return true;
}

bool ZyAccountMemory::Knows(std::u16string_view user) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_hashes.contains(user);
}

size_t ZyAccountMemory::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_hashes.size();
}

}  // namespace zy
